import { DigitIcons } from '../../kit/DigitIcons';
import { EMOJI_COUNT_CAP, EmojiCount } from '../../kit/EmojiCount';
import { emojiForText } from '../../kit/emojiForText';
import { formatNumber } from '../../kit/formatNumber';
import { ScaledPicture } from '../../kit/ScaledPicture';
import { useDigitIcons } from '../../kit/useDigitIcons';
import { useLessonImage } from '../../kit/useLessonImage';

const PICTURE_SIZE = 176;
const DIGIT_ICONS_ABOVE = 30;

export interface QuantityCardProps {
  n: number;
  optionIndex: number;
  lessonId: string;
  stepIndex: number;
  itemIndex: number;
  disabled: boolean;
  onClick: () => void;
  hint: string | null | undefined;
}

/** One quantity to compare: its picture, else digit icons or glyphs, and its number. */
export function QuantityCard(props: QuantityCardProps) {
  const { n, optionIndex, lessonId, stepIndex, itemIndex, disabled, onClick, hint } = props;
  const image = useLessonImage(lessonId, stepIndex, itemIndex, optionIndex);
  const digitIcons = useDigitIcons();

  let picture = null;
  if (image.exists)
    picture = <ScaledPicture src={image.path} side={PICTURE_SIZE} className="object-cover" />;
  else if (n > DIGIT_ICONS_ABOVE && digitIcons) picture = <DigitIcons n={n} />;
  else if (n <= EMOJI_COUNT_CAP) picture = <EmojiCount count={n} emoji={emojiForText(hint)} />;

  return (
    <button
      type="button"
      data-testid="quantity-card"
      aria-label={formatNumber(n)}
      onClick={onClick}
      disabled={disabled}
      className="flex flex-col items-center gap-2 rounded-2xl border-[3px] border-violet bg-white p-4 shadow disabled:opacity-60"
    >
      {picture}
      <span className="text-3xl font-bold">{formatNumber(n)}</span>
    </button>
  );
}
