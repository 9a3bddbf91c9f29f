import { numberText } from '../../../kit/formatNumber';

// Measures as the validator reads them: a JSON number through its text, a
// string trimmed. The figures take their proportions from the numbers.

export function measureText(value: unknown): string | null {
  const text = numberText(value).trim();
  return text === '' ? null : text;
}

const DECIMAL = /^[+-]?(\d+(\.\d*)?|\.\d+)$/;

/** The number a measure text holds; null for anything else ("4,5", "năm"). */
export function measureNumber(text: string | null): number | null {
  return text !== null && DECIMAL.test(text) ? Number(text) : null;
}

/** A measure that can size a drawing: readable and above 0. */
export function positiveMeasure(value: unknown): number | null {
  const n = measureNumber(measureText(value));
  return n !== null && n > 0 ? n : null;
}
