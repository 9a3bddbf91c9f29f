import type { ItemProps } from '../../kit/itemProps';
import { OptionScreen } from '../../kit/OptionScreen';
import { readNumber } from '../../kit/readNumber';
import { AnalogClock } from './AnalogClock';

/** A clock showing a whole hour; the child taps the hour. */
export function XemGioItem(props: ItemProps<'xem_gio'>) {
  return (
    <OptionScreen
      {...props}
      exercise={<AnalogClock hour={readNumber(props.item.gio) ?? Number.NaN} />}
      label={(hour) => `${hour} giờ`}
      buttonClass="min-w-16 border-[3px] border-sky px-5 text-2xl"
    />
  );
}
