export interface StackedFractionProps {
  whole?: string | undefined;
  n: string;
  d: string;
}

/** A fraction drawn with the numerator over the denominator, inline with the text. */
export function StackedFraction({ whole, n, d }: StackedFractionProps) {
  return (
    <span className="mx-0.5 inline-flex items-center align-middle" data-testid="stacked-fraction">
      {whole ? <span className="mr-0.5">{whole}</span> : null}
      <span className="inline-flex flex-col items-center text-[0.85em] leading-none">
        <span>{n}</span>
        <span className="min-w-[1em] self-stretch border-t-[0.1em] border-current" />
        <span>{d}</span>
      </span>
    </span>
  );
}
