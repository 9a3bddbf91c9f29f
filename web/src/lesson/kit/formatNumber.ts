import { formatNumber, groupDigits, keepDigitGroups } from '../../lib/digitGroups';

// Numbers as a Vietnamese reader writes them: "." between groups of three
// digits, "," before the decimals. A text that is not the number a function
// expects is shown as written, so the screen never says "NaN" or shows a value
// the document does not hold.

export { formatNumber };

/** Every whole number of four or more digits in a text grouped; everything else stays. */
export const groupLongNumbers = keepDigitGroups;

/** An integer written with stray spaces is grouped; any other text keeps its words, its long numbers grouped. */
export function formatIntegerText(text: string): string {
  const compact = text.replace(/\s+/g, '');
  const integer = /^(-?)(\d+)$/.exec(compact);
  if (!integer) return keepDigitGroups(text);
  const grouped = groupDigits(integer[2]!);
  return (grouped === '0' ? '' : integer[1]!) + grouped;
}

// An optional "-", then digits with an optional "." and decimals, or only the
// decimals (".5"). Anything else is not a decimal the screen can rewrite.
const DECIMAL = /^(-?)(\d*)(?:\.(\d+))?$/;

/** The text of a number as documents hold it: a text, or a JSON number. */
export function numberText(value: unknown): string {
  if (typeof value === 'string') return value;
  return typeof value === 'number' && Number.isFinite(value) ? String(value) : '';
}

/**
 * A decimal from a document ("." separator) in the Vietnamese form, the
 * decimals as written (trailing zeros kept). Any other text is shown as
 * written, its long whole numbers grouped.
 */
export function formatDecimal(value: unknown): string {
  const text = numberText(value);
  const decimal = DECIMAL.exec(text.trim());
  if (!decimal || (decimal[2] === '' && decimal[3] === undefined)) return keepDigitGroups(text);
  const [, sign, whole, decimals] = decimal;
  return sign! + groupDigits(whole || '0') + (decimals === undefined ? '' : `,${decimals}`);
}

/** A percentage text ("33.33%") in the Vietnamese form: 33,33%. */
export function formatPercent(value: unknown): string {
  return `${formatDecimal(numberText(value).replace(/%$/, ''))}%`;
}

/**
 * A duration "h:m:s" as words, leaving out the parts that are 0 ("1 giờ 5
 * phút"); missing or empty parts count as 0 ("1:" is "1 giờ"). A text that is
 * not digits joined by ":" is shown as written.
 */
export function formatDuration(value: unknown): string {
  const text = numberText(value);
  const trimmed = text.trim();
  if (trimmed === '' || !/^\d*(?::\d*){0,2}$/.test(trimmed)) return text;
  const [hours = '0', minutes = '0', seconds = '0'] = trimmed
    .split(':')
    .map((part) => groupDigits(part || '0'));
  const words = [
    hours !== '0' ? `${hours} giờ` : '',
    minutes !== '0' ? `${minutes} phút` : '',
    seconds !== '0' ? `${seconds} giây` : '',
  ].filter(Boolean);
  return words.length > 0 ? words.join(' ') : '0 giây';
}

/** A choice as shown: numbers in the Vietnamese form, texts as they are. */
export function formatValue(value: unknown): string {
  return typeof value === 'number' ? formatNumber(value) : keepDigitGroups(String(value ?? ''));
}
