import { formatDecimal } from '../../kit/formatNumber';

/** The hidden number of an equation: a dashed box holding "x". */
export function UnknownBox() {
  return (
    <span
      className="inline-flex min-h-16 min-w-16 items-center justify-center rounded-2xl border-[3px] border-dashed border-sun bg-paper px-2 text-3xl font-bold"
      data-testid="unknown-box"
    >
      x
    </span>
  );
}

/** One number of an equation, or the box standing for the hidden one. */
export function EquationTerm({ value, isUnknown }: { value: unknown; isUnknown: boolean }) {
  if (isUnknown) return <UnknownBox />;
  return <span className="text-3xl font-bold">{formatDecimal(value)}</span>;
}
