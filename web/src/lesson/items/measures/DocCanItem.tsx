import type { ItemProps } from '../../kit/itemProps';
import { readNumber } from '../../kit/readNumber';
import { DialScale } from './DialScale';
import { InstrumentReadingItem } from './InstrumentReadingItem';

/** Read the weight on a dial scale. */
export function DocCanItem(props: ItemProps<'doc_can'>) {
  const { item } = props;
  return (
    <InstrumentReadingItem
      {...props}
      unit="kg"
      instrument={
        <DialScale kg={readNumber(item.kg) ?? Number.NaN} maxKg={readNumber(item.max_kg) ?? 0} />
      }
    />
  );
}
