import type { ItemProps } from '../../kit/itemProps';
import { readNumber } from '../../kit/readNumber';
import { InstrumentReadingItem } from './InstrumentReadingItem';
import { MeasuringJug } from './MeasuringJug';

/** Read the litres in a measuring jug. */
export function DocBinhDongItem(props: ItemProps<'doc_binh_dong'>) {
  const { item } = props;
  return (
    <InstrumentReadingItem
      {...props}
      unit="lít"
      instrument={
        <MeasuringJug
          lit={readNumber(item.lit) ?? Number.NaN}
          maxLit={readNumber(item.max_lit) ?? 0}
        />
      }
    />
  );
}
