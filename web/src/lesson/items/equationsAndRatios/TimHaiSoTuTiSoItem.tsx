import { themeColor } from '../../../styles/themeColors';
import { SUN_LARGE_NUMBER_BUTTON } from '../../kit/choiceButtonStyles';
import { formatDecimal, numberText } from '../../kit/formatNumber';
import type { ItemProps } from '../../kit/itemProps';
import { textOf } from '../../kit/members';
import { readNumber } from '../../kit/readNumber';
import { OptionScreen } from '../../kit/OptionScreen';
import { RatioBar } from './RatioBar';

/** Two numbers from their sum or difference and their ratio, drawn as bars of parts. */
export function TimHaiSoTuTiSoItem(props: ItemProps<'tim_hai_so_tu_ti_so'>) {
  const { item } = props;
  const relation = item.quan_he === 'tong' ? 'Tổng' : 'Hiệu';
  const ratio = `${numberText(item.ti_so_a)}:${numberText(item.ti_so_b)}`;
  return (
    <OptionScreen
      {...props}
      exercise={
        <div className="flex flex-col items-center gap-4 rounded-2xl bg-white p-6 shadow">
          <RatioBar
            parts={readNumber(item.ti_so_a)}
            colour={themeColor.coral}
            label={textOf(item.label_a)}
          />
          <RatioBar
            parts={readNumber(item.ti_so_b)}
            colour={themeColor.sky}
            label={textOf(item.label_b)}
          />
          <p className="text-lg font-bold tabular-nums">
            {`${relation}: ${formatDecimal(item.gia_tri)} — Tỉ số: ${ratio}`}
          </p>
        </div>
      }
      buttonClass={SUN_LARGE_NUMBER_BUTTON}
      label={formatDecimal}
    />
  );
}
