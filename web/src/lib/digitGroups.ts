const NO_BREAK_SPACE = '\u00a0';

// A digit, a plain space, then exactly three digits: a group of a number
// written "1 000" or "100 000".
const SPACED_GROUP = /(\d) (?=\d{3}(?!\d))/g;

/**
 * The text with the digit groups of every number joined by no-break spaces,
 * so "phạm vi 1 000" never splits between "1" and "000". Display only.
 */
export function keepDigitGroups(text: string): string {
  return text.replace(SPACED_GROUP, `$1${NO_BREAK_SPACE}`);
}
