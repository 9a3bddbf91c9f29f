import { useState, type FormEvent } from 'react';
import { randomInt } from '../../lib/random';
import { useEnvironment } from '../../ui/environment';
import { ReservedLine } from '../../ui/ReservedLine';
import { useDialogFocus } from '../../ui/useDialogFocus';
import { themeColor, themeDeepColor } from '../../styles/themeColors';

const drawQuestion = (random: () => number): number[] =>
  [0, 1, 2].map(() => randomInt(10, 30, random));

/** A sum only an adult solves quickly; its numbers stay while it is shown. */
export function ParentGate({ onUnlock, onCancel }: { onUnlock: () => void; onCancel: () => void }) {
  const { random } = useEnvironment();
  const [numbers] = useState(() => drawQuestion(random));
  const [answer, setAnswer] = useState('');
  const [wrong, setWrong] = useState(false);
  const sum = numbers.reduce((a, b) => a + b, 0);
  // The gate is its screen: the way back and the banners stay in reach.
  const gate = useDialogFocus<HTMLFormElement>(onCancel, { modal: false });

  const submit = (event: FormEvent) => {
    event.preventDefault();
    if (answer.trim() !== '' && Number(answer) === sum) onUnlock();
    else setWrong(true);
  };

  return (
    <form
      ref={gate}
      onSubmit={submit}
      className="flex flex-col items-center gap-4 rounded-3xl bg-white p-8 text-center shadow"
    >
      <span className="text-5xl" aria-hidden>
        👪
      </span>
      <h1 className="text-2xl font-bold">Khu vực dành cho phụ huynh</h1>
      <p>Để chắc chắn là người lớn, mời bạn trả lời câu hỏi sau:</p>
      <p className="text-3xl font-bold" data-testid="gate-question">
        {`${numbers.join(' + ')} = ?`}
      </p>
      <input
        type="number"
        inputMode="numeric"
        aria-label="Đáp số"
        data-autofocus
        value={answer}
        onChange={(event) => {
          setAnswer(event.target.value);
          setWrong(false);
        }}
        className="w-32 rounded-xl px-3 py-2 text-center text-2xl"
        style={{
          border: `2px solid ${wrong ? themeColor.coral : themeColor.paperMuted}`,
        }}
      />
      <ReservedLine
        text="Chưa đúng, thử lại nhé."
        shown={wrong}
        style={{ color: themeDeepColor.coral }}
      />
      <button
        type="submit"
        className="rounded-2xl px-8 font-bold text-white shadow"
        style={{ background: themeDeepColor.violet }}
      >
        Vào
      </button>
    </form>
  );
}
