import type { ReactNode } from 'react';
import { formatValue } from '../../kit/formatNumber';
import { ItemIllustration } from '../../kit/ItemIllustration';
import type { ItemProps } from '../../kit/itemProps';
import { OptionScreen } from '../../kit/OptionScreen';

export interface InstrumentReadingItemProps extends ItemProps {
  instrument: ReactNode;
  unit: string;
}

/** An instrument beside the item's picture; the child taps the reading. */
export function InstrumentReadingItem({ instrument, unit, ...props }: InstrumentReadingItemProps) {
  return (
    <OptionScreen
      {...props}
      exercise={
        <div className="flex flex-wrap items-center justify-center gap-4">
          <ItemIllustration {...props} pictureSide={140} />
          {instrument}
        </div>
      }
      label={(value) => `${formatValue(value)} ${unit}`}
      buttonClass="min-w-16 border-[3px] border-sky px-5 text-2xl whitespace-nowrap"
    />
  );
}
