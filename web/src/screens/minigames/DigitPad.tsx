import { useState } from 'react';

export interface DigitPadProps {
  length: number;
  onComplete: (digits: number[]) => void;
}

const KEY = 'rounded-2xl bg-white text-2xl font-bold shadow active:scale-95';

/** Slots for `length` digits and a keypad; a full entry is handed over and cleared. */
export function DigitPad({ length, onComplete }: DigitPadProps) {
  const [digits, setDigits] = useState<number[]>([]);
  const press = (digit: number) => {
    if (digits.length >= length) return;
    const next = [...digits, digit];
    if (next.length === length) {
      onComplete(next);
      setDigits([]);
    } else {
      setDigits(next);
    }
  };
  return (
    <div className="flex flex-col items-center gap-4">
      <div className="flex gap-2" aria-label="Mật mã" data-testid="digit-slots">
        {Array.from({ length }, (_, i) => (
          <span
            key={i}
            className="flex h-14 w-12 items-center justify-center rounded-xl bg-white text-3xl font-bold shadow"
          >
            {digits[i] ?? '_'}
          </span>
        ))}
      </div>
      <div className="grid w-72 grid-cols-3 gap-3">
        {[1, 2, 3, 4, 5, 6, 7, 8, 9].map((d) => (
          <button key={d} type="button" className={KEY} onClick={() => press(d)}>
            {d}
          </button>
        ))}
        <button type="button" className={`${KEY} text-base`} onClick={() => setDigits([])}>
          Xoá hết
        </button>
        <button type="button" className={KEY} onClick={() => press(0)}>
          0
        </button>
        <button
          type="button"
          aria-label="⌫"
          className={KEY}
          onClick={() => setDigits(digits.slice(0, -1))}
        >
          ⌫
        </button>
      </div>
    </div>
  );
}
