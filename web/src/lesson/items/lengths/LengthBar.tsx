import { emojiForText } from '../../kit/emojiForText';
import type { AnswerValue } from '../../types';
import { colourForLabel, WHITE_BAR } from './lengthColours';
import { themeColor } from '../../../styles/themeColors';

export interface LengthBarProps {
  /** The bar's width in pixels (see `lengthBarWidths`). */
  width: number;
  fallbackColor: string;
  label: AnswerValue | undefined;
  selected: boolean;
  disabled: boolean;
  onClick: () => void;
}

/** One coloured bar with the object's picture and its label, tappable as a whole. */
export function LengthBar({
  width,
  fallbackColor,
  label,
  selected,
  disabled,
  onClick,
}: LengthBarProps) {
  const text = label === undefined ? '' : String(label);
  const colour = colourForLabel(text, fallbackColor);
  return (
    <button
      type="button"
      data-value={label === undefined ? undefined : text}
      disabled={disabled}
      onClick={onClick}
      className={`flex min-h-16 flex-col items-center gap-2 rounded-2xl border-[3px] bg-white p-4 shadow disabled:opacity-60 ${selected ? 'border-sky' : 'border-paper-muted'}`}
    >
      <span className="flex items-center gap-2">
        <span className="text-2xl">{emojiForText(text, '')}</span>
        <span
          data-testid="length-bar"
          className="h-10 rounded-full"
          style={{
            width,
            background: colour,
            outline: colour === WHITE_BAR ? `2px solid ${themeColor.paperMuted}` : undefined,
          }}
        />
      </span>
      <span className="font-semibold">{text}</span>
    </button>
  );
}
