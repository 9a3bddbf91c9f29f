import type { ItemProps } from '../../kit/itemProps';
import { OptionScreen } from '../../kit/OptionScreen';
import { readNumber } from '../../kit/readNumber';
import { Thermometer } from './Thermometer';

/** Read the temperature on a thermometer. */
export function NhietKeItem(props: ItemProps<'nhiet_ke'>) {
  const { item } = props;
  return (
    <OptionScreen
      {...props}
      exercise={
        <Thermometer
          celsius={readNumber(item.celsius) ?? Number.NaN}
          minC={readNumber(item.min_c) ?? 0}
          maxC={readNumber(item.max_c) ?? 0}
        />
      }
      buttonClass="min-w-16 border-[3px] border-coral px-5 text-2xl"
    />
  );
}
