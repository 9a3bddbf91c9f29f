import { formatNumber } from '../../kit/formatNumber';
import { useMoneyImage } from './useMoneyImage';

const BILL = { width: 100, height: 50 };

/** One banknote: its picture, or a dashed placeholder with its value until that is known. */
export function MoneyBill({ denomination }: { denomination: number }) {
  const image = useMoneyImage(denomination);
  if (image.exists)
    return (
      <img
        src={image.path}
        alt={`${formatNumber(denomination)} đồng`}
        className="shrink-0 rounded object-cover shadow"
        style={BILL}
      />
    );
  return (
    <div
      data-testid="money-placeholder"
      className="flex shrink-0 items-center justify-center rounded border-2 border-dashed border-mint bg-paper-muted text-[10px] font-bold"
      style={BILL}
    >
      <span className="opacity-70">{`${formatNumber(denomination)}đ`}</span>
    </div>
  );
}
