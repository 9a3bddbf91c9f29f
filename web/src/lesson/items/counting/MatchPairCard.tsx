import type { ReactNode } from 'react';
import { useGenerationSettingsStore } from '../../../stores/generationSettingsStore';
import { EmojiCount } from '../../kit/EmojiCount';
import { emojiForText } from '../../kit/emojiForText';
import { formatNumber } from '../../kit/formatNumber';
import { markupLength, renderInlineMarkup } from '../../kit/inlineMarkup';
import { fitWordsFontSize, SYLLABLE_WRAP } from '../../kit/syllableWrap';
import { useLessonImage } from '../../kit/useLessonImage';
import { PlaceValueBlocks } from './PlaceValueBlocks';

const CARD_SIZE = 128;
const PLACEHOLDER_ABOVE = 30;
const NUMBER_LABEL = /^[\d\s.]*\d[\d\s.]*$/;
const SMALLEST_TYPE = 10;
const LINE_HEIGHT = 1.25;

export interface MatchPairCardProps {
  lessonId: string;
  stepIndex: number;
  itemIndex: number;
  pairIndex: number;
  number: number;
  hint: string | null | undefined;
  label: string | null | undefined;
  hundreds: unknown;
  tens: unknown;
  units: unknown;
  selected: boolean;
  disabled: boolean;
  onClick: () => void;
}

/** Font size that lets a label of `length` characters fill an s × s box. */
export function labelFontSize(s: number, length: number): number {
  return Math.min(
    0.4 * s,
    Math.max(SMALLEST_TYPE, Math.sqrt((s - 24) ** 2 / (Math.max(length, 1) * 0.56 * 1.25))),
  );
}

/**
 * The label's size: its ruled size, made smaller (not below 10 pixels) until
 * the label wrapped between syllables fits the s × s box.
 */
export function wrappedLabelFontSize(s: number, label: string): number {
  const shown = label.replaceAll('**', '').replaceAll('{{', '').replaceAll('}}', '');
  const box = { width: s, height: s, lineHeight: LINE_HEIGHT };
  return fitWordsFontSize(shown, box, labelFontSize(s, markupLength(label)), SMALLEST_TYPE);
}

/** The left card of a pair: a label, place-value blocks, the picture or glyphs. */
export function MatchPairCard(props: MatchPairCardProps) {
  const { number, hint, label, hundreds, tens, units, selected, disabled, onClick } = props;
  const image = useLessonImage(props.lessonId, props.stepIndex, props.itemIndex, props.pairIndex);
  const s = CARD_SIZE * useGenerationSettingsStore((st) => st.imageDisplayScale);
  const box = (content: ReactNode, fontSize?: number, className = '') => (
    <div
      className={`flex items-center justify-center text-center font-bold ${className}`}
      style={{ width: s, height: s, fontSize }}
    >
      {content}
    </div>
  );

  let content: ReactNode;
  if (label && NUMBER_LABEL.test(label)) {
    const shown = formatNumber(Number(label.replace(/[\s.]/g, '')));
    content = box(shown, Math.min(0.4 * s, (1.4 * s) / shown.length), 'whitespace-nowrap');
  } else if (label) {
    content = box(
      // One flex child, so the line breaks run across the bold and plain pieces.
      <span className="min-w-0">{renderInlineMarkup(label)}</span>,
      wrappedLabelFontSize(s, label),
      `leading-tight ${SYLLABLE_WRAP}`,
    );
  } else if (
    typeof hundreds === 'number' &&
    typeof tens === 'number' &&
    typeof units === 'number'
  ) {
    content = <PlaceValueBlocks hundreds={hundreds} tens={tens} units={units} />;
  } else if (image.exists) {
    content = (
      <img
        src={image.path}
        alt=""
        className="rounded-xl object-cover"
        style={{ width: s, height: s }}
      />
    );
  } else if (number > PLACEHOLDER_ABOVE) {
    content = box(
      '🖼️ Chưa có ảnh',
      undefined,
      'rounded-xl border-2 border-dashed text-sm font-normal opacity-70',
    );
  } else {
    content = box(<EmojiCount count={number} emoji={emojiForText(hint)} />);
  }

  return (
    <button
      type="button"
      data-testid="match-card"
      aria-pressed={selected}
      onClick={onClick}
      disabled={disabled}
      className={`rounded-2xl border-[3px] bg-white p-3 shadow disabled:opacity-30 ${selected ? 'border-sky' : 'border-paper-muted'}`}
    >
      {content}
    </button>
  );
}
