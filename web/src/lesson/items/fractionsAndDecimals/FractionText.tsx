import { numberText } from '../../kit/formatNumber';

/** A fraction text "n/d" stacked: the numerator over a bar over the denominator. */
export function FractionText({ value }: { value: unknown }) {
  const [numerator = '', denominator = ''] = numberText(value).split('/');
  return (
    <span
      className="inline-flex flex-col items-center text-3xl leading-tight font-bold tabular-nums"
      data-testid="fraction-text"
    >
      <span>{numerator}</span>
      <span className="h-[3px] min-w-9 self-stretch bg-ink" />
      <span>{denominator}</span>
    </span>
  );
}
