import { numberText } from '../../../kit/formatNumber';
import { readNumber } from '../../../kit/readNumber';

// Measures as the validator reads them: a JSON number through its text, a
// string trimmed. The figures take their proportions from the numbers.

export function measureText(value: unknown): string | null {
  const text = numberText(value).trim();
  return text === '' ? null : text;
}

/** A measure that can size a drawing: readable and above 0. */
export function positiveMeasure(value: unknown): number | null {
  const n = readNumber(value);
  return n !== null && n > 0 ? n : null;
}
