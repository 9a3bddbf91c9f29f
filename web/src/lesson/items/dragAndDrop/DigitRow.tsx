export const DIGIT_CELL = 36;

/** One number in 36-pixel cells, right-aligned to `width` digits, the operator in front. */
export function DigitRow({ text, width, prefix }: { text: string; width: number; prefix: string }) {
  const cells = [...text.padStart(width, ' ')];
  const cell = (content: string, key: string | number) => (
    <span key={key} className="inline-block text-center" style={{ width: DIGIT_CELL }}>
      {content === ' ' ? '' : content}
    </span>
  );
  return (
    <div className="flex" data-testid="digit-row">
      {cell(prefix, 'prefix')}
      {cells.map(cell)}
    </div>
  );
}
