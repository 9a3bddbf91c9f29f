import { keepDigitGroups } from '../../lib/digitGroups';

// Numbers as a Vietnamese reader writes them: "." between groups of three
// digits, "," before the decimals. A text that is not the number a function
// expects is shown as written, so the screen never says "NaN" or shows a value
// the document does not hold.

/** A run of digits grouped by thousands, leading zeros dropped; exact at any length. */
function groupDigits(digits: string): string {
  const significant = digits.replace(/^0+(?=\d)/, '');
  return significant.replace(/\B(?=(\d{3})+(?!\d))/g, '.');
}

// Rounds the number as written (1.2345 → 1.235), not its binary value, which
// may lie just below the half.
const THOUSANDTHS = new Intl.NumberFormat('en-US', {
  maximumFractionDigits: 3,
  useGrouping: false,
});

/** At most three decimals, rounded half away from zero, no trailing zeros; "" when not finite. */
export function formatNumber(x: number): string {
  if (!Number.isFinite(x)) return '';
  const fixed = THOUSANDTHS.format(Math.abs(x));
  const [whole = '0', decimals] = fixed.split('.');
  const sign = x < 0 && fixed !== '0' ? '-' : '';
  return sign + groupDigits(whole) + (decimals ? `,${decimals}` : '');
}

/** Every run of four or more digits is grouped, spaced groups kept together; everything else stays. */
export function groupLongNumbers(text: string): string {
  return keepDigitGroups(text.replace(/\d{4,}/g, groupDigits));
}

/** An integer written with stray spaces is grouped; any other text stays as it is. */
export function formatIntegerText(text: string): string {
  const compact = text.replace(/\s+/g, '');
  const integer = /^(-?)(\d+)$/.exec(compact);
  if (!integer) return text;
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
 * decimals as written (trailing zeros kept). Any other text is shown as written.
 */
export function formatDecimal(value: unknown): string {
  const text = numberText(value);
  const decimal = DECIMAL.exec(text.trim());
  if (!decimal || (decimal[2] === '' && decimal[3] === undefined)) return text;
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
