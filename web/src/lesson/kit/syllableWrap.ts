import { LETTER_EM } from '../../lib/labelPlacement';
import { wrapWords } from '../../lib/wrapWords';

/**
 * Classes of an item text box holding Vietnamese: lines break between
 * syllables (at spaces), and inside a syllable only when it alone is wider
 * than the box.
 */
export const SYLLABLE_WRAP = 'whitespace-normal break-normal wrap-break-word';

export interface TextBox {
  width: number;
  height: number;
  lineHeight: number;
}

/** Whether `text`, wrapped at spaces in type of `size` pixels, fits the box. */
export function wordsFit(text: string, size: number, box: TextBox): boolean {
  const letters = Math.floor(box.width / (LETTER_EM * size));
  if (letters < 1) return false;
  const lines = wrapWords(text.trim().replace(/\s+/g, ' '), letters);
  const widest = Math.max(0, ...lines.map((line) => line.length));
  return widest <= letters && lines.length * box.lineHeight * size <= box.height;
}

/**
 * The type size for `text` in the box: `preferred` when the text wrapped at
 * spaces fits there, else the largest half-pixel step down to `smallest` that
 * fits; `smallest` when none does (a syllable then breaks inside).
 */
export function fitWordsFontSize(
  text: string,
  box: TextBox,
  preferred: number,
  smallest: number,
): number {
  for (let size = preferred; size > smallest; size -= 0.5) {
    if (wordsFit(text, size, box)) return size;
  }
  return Math.min(preferred, smallest);
}
