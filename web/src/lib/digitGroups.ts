// Numbers as the page shows them, wherever they come from (lesson texts,
// titles, choices, tips, badges, prices, counts): groups of three digits
// joined by ".", as a Vietnamese reader writes them ("100.000"), "," before
// the decimals. Browsers never break a line between digits joined by "." or
// ",", so a number so written stays whole where its text wraps; a space
// between groups would let it break.

/** A run of digits grouped by thousands, leading zeros dropped; exact at any length. */
export function groupDigits(digits: string): string {
  const significant = digits.replace(/^0+(?=\d)/, '');
  return significant.replace(/\B(?=(\d{3})+(?!\d))/g, '.');
}

// Rounds the number as written (1.2345 → 1.235), not its binary value, which
// may lie just below the half. Made at the first number formatted: the
// formatter loads ICU's number data into the web process, which home, drawing
// only texts, does without.
let thousandths: Intl.NumberFormat | undefined;

/** At most three decimals, rounded half away from zero, no trailing zeros; "" when not finite. */
export function formatNumber(x: number): string {
  if (!Number.isFinite(x)) return '';
  thousandths ??= new Intl.NumberFormat('en-US', { maximumFractionDigits: 3, useGrouping: false });
  const fixed = thousandths.format(Math.abs(x));
  const [whole = '0', decimals] = fixed.split('.');
  const sign = x < 0 && fixed !== '0' ? '-' : '';
  return sign + groupDigits(whole) + (decimals ? `,${decimals}` : '');
}

// A whole number of four or more digits in a text, written bare ("45678") or
// in groups parted by a space ("45 678", "1 000 000"; any kind of space). Not
// the decimals of a number ("0,1234"), nor a part of one already grouped
// ("1.000") or written with a decimal point ("1234.5").
const WHOLE_NUMBER = /(?<![\d.,])(?:\d{1,3}(?:[ \u00a0\u202f]\d{3})+|\d{4,})(?!\d|\.\d)/g;

// A year is written whole: after "năm" ("năm 2024", "năm học 2024 - 2025")
// or at the end of a date ("05/03/2026", "5-3-2026", "tháng 3/2024").
const BEFORE_YEAR =
  /(?:(?<!\p{L})năm(?:\s+học)?\s+(?:\d{4}\s*[-–]\s*)?|\d{1,2}[/-]\d{1,2}[/-]|(?<!\p{L})tháng\s+\d{1,2}[/-])$/iu;
/** Enough text before a number to hold the longest of those beginnings. */
const YEAR_CONTEXT = 24;

const isYear = (number: string, offset: number, text: string): boolean =>
  /^\d{4}$/.test(number) &&
  BEFORE_YEAR.test(text.slice(Math.max(0, offset - YEAR_CONTEXT), offset));

/**
 * The text with every whole number of four or more digits grouped by ".",
 * however the text wrote it; years, shorter numbers and everything else stay.
 * Display only.
 */
export function keepDigitGroups(text: string): string {
  return text.replace(WHOLE_NUMBER, (number: string, offset: number) =>
    isYear(number, offset, text) ? number : groupDigits(number.replace(/\D/g, '')),
  );
}
