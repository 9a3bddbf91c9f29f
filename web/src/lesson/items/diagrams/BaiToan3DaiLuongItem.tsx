import { formatDecimal } from '../../kit/formatNumber';
import type { ItemProps } from '../../kit/itemProps';
import { textOf } from '../../kit/members';
import { OptionScreen } from '../../kit/OptionScreen';

/** The distance and time units that go with each speed unit. */
export const SPEED_UNITS: ReadonlyMap<string, { distance: string; time: string }> = new Map([
  ['km/h', { distance: 'km', time: 'giờ' }],
  ['m/s', { distance: 'm', time: 'giây' }],
  ['m/ph', { distance: 'm', time: 'phút' }],
]);

export const QUANTITY_LABELS: ReadonlyMap<string, string> = new Map([
  ['van_toc', 'Vận tốc'],
  ['quang_duong', 'Quãng đường'],
  ['thoi_gian', 'Thời gian'],
]);

const withUnit = (value: string, unit: string) => (unit ? `${value} ${unit}` : value);

/** Two of speed, distance and time are given; the child taps the third. */
export function BaiToan3DaiLuongItem(props: ItemProps<'bai_toan_3_dai_luong'>) {
  const { item } = props;
  const asked = textOf(item.hoi);
  const speedUnit = textOf(item.don_vi);
  const units = SPEED_UNITS.get(speedUnit) ?? { distance: '', time: '' };
  const askedUnit =
    asked === 'van_toc' ? speedUnit : asked === 'quang_duong' ? units.distance : units.time;
  const given = [
    ['quang_duong', item.quang_duong, units.distance],
    ['thoi_gian', item.thoi_gian, units.time],
    ['van_toc', item.van_toc, speedUnit],
  ] as const;

  return (
    <OptionScreen
      {...props}
      narrowQuestion
      exercise={
        <div
          className="flex flex-col gap-2 rounded-2xl bg-white p-6 text-lg font-bold tabular-nums shadow"
          data-testid="motion-quantities"
        >
          {given
            .filter(([name]) => name !== asked)
            .map(([name, value, unit]) => (
              <p
                key={name}
              >{`${QUANTITY_LABELS.get(name)}: ${withUnit(formatDecimal(value), unit)}`}</p>
            ))}
          <p className="opacity-70">{`${QUANTITY_LABELS.get(asked) ?? asked}: ?`}</p>
        </div>
      }
      label={(value) => withUnit(formatDecimal(value), askedUnit)}
      rowClass="max-w-[28rem] gap-3"
      buttonClass="border-[3px] border-sun px-5 py-3 text-lg tabular-nums whitespace-nowrap"
    />
  );
}
