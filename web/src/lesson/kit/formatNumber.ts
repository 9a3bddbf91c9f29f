// Numbers as a Vietnamese reader writes them: "." between groups of three
// digits, "," before the decimals.

function groupThousands(digits: string): string {
  return digits.replace(/\B(?=(\d{3})+(?!\d))/g, '.');
}

// Rounds the number as written (1.2345 → 1.235), not its binary value, which
// may lie just below the half.
const THOUSANDTHS = new Intl.NumberFormat('en-US', {
  maximumFractionDigits: 3,
  useGrouping: false,
});

/** At most three decimals, rounded half away from zero, no trailing zeros. */
export function formatNumber(x: number): string {
  const fixed = THOUSANDTHS.format(Math.abs(x));
  const [whole = '0', decimals] = fixed.split('.');
  const sign = x < 0 && fixed !== '0' ? '-' : '';
  return sign + groupThousands(whole) + (decimals ? `,${decimals}` : '');
}

/** Every run of four or more digits is grouped; everything else stays. */
export function groupLongNumbers(text: string): string {
  return text.replace(/\d{4,}/g, (run) => formatNumber(Number(run)));
}

/** An integer written with stray spaces is grouped; any other text stays as it is. */
export function formatIntegerText(text: string): string {
  const compact = text.replace(/\s+/g, '');
  return /^-?\d+$/.test(compact) ? formatNumber(Number(compact)) : text;
}

/** A decimal text from a document ("." separator); the decimals stay as written. */
export function formatDecimal(text: string): string {
  let body = text.trim();
  const negative = body.startsWith('-');
  if (negative) body = body.slice(1);
  const [whole = '', decimals] = body.split('.');
  const grouped = formatNumber(Number(whole || '0'));
  return (negative ? '-' : '') + grouped + (decimals !== undefined ? `,${decimals}` : '');
}

/** "h:m:s" as words, leaving out the parts that are 0. */
export function formatDuration(text: string): string {
  const [hours, minutes, seconds] = text
    .trim()
    .split(':')
    .map((part) => Number(part) || 0);
  const words = [
    hours ? `${formatNumber(hours)} giờ` : '',
    minutes ? `${minutes} phút` : '',
    seconds ? `${seconds} giây` : '',
  ].filter(Boolean);
  return words.length > 0 ? words.join(' ') : '0 giây';
}

/** A choice as shown: numbers in the Vietnamese form, texts as they are. */
export function formatValue(value: unknown): string {
  return typeof value === 'number' ? formatNumber(value) : String(value ?? '');
}
