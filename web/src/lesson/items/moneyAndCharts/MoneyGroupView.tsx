import { readNumber } from '../../kit/readNumber';
import { MoneyBill } from './MoneyBill';

/** The notes of a group, as many pictures of each bill as its count, in document order. */
export function moneyNotes(group: unknown): number[] {
  const bills = (group as { bills?: unknown } | null)?.bills;
  if (!Array.isArray(bills)) return [];
  return bills.flatMap((bill: unknown) => {
    const { denomination, count } = (bill ?? {}) as { denomination?: unknown; count?: unknown };
    const value = readNumber(denomination);
    const copies = Math.max(0, Math.floor(readNumber(count) ?? 0));
    return value === null ? [] : Array<number>(copies).fill(value);
  });
}

/** A group's label over its banknotes side by side, wrapping at 340 pixels. */
export function MoneyGroupView({ group }: { group: unknown }) {
  const label = (group as { label?: unknown } | null)?.label;
  return (
    <div className="flex flex-col items-center gap-2" data-testid="money-group">
      {typeof label === 'string' && label !== '' && <p className="text-xl font-bold">{label}</p>}
      <div className="flex max-w-[340px] flex-wrap justify-center gap-2">
        {moneyNotes(group).map((denomination, i) => (
          <MoneyBill key={i} denomination={denomination} />
        ))}
      </div>
    </div>
  );
}
