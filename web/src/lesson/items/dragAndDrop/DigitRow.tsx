export const DIGIT_CELL = 36;

/** The characters of `text` in `count` cells of 36 pixels, right-aligned; a space leaves its cell empty. */
export function DigitCells({ text, count }: { text: string; count: number }) {
  return [...text.padStart(count, ' ')].map((character, i) => (
    <span key={i} className="inline-block shrink-0 text-center" style={{ width: DIGIT_CELL }}>
      {character === ' ' ? '' : character}
    </span>
  ));
}

/** One number in 36-pixel cells, right-aligned to `width` digits, the operator in front. */
export function DigitRow({ text, width, prefix }: { text: string; width: number; prefix: string }) {
  return (
    <div className="flex" data-testid="digit-row">
      <DigitCells text={prefix} count={1} />
      <DigitCells text={text} count={width} />
    </div>
  );
}
