import { themeColor } from '../../../styles/themeColors';

const CELL = 14;
const BLACK = (opacity: number) => `rgba(0,0,0,${opacity})`;

export interface PlaceValueBlocksProps {
  hundreds: number;
  tens: number;
  units: number;
}

/** Hundred-plates, ten-bars and unit cubes; a group of 0 is left out. */
export function PlaceValueBlocks({ hundreds, tens, units }: PlaceValueBlocksProps) {
  const pieces = (n: number) => Array.from({ length: Math.max(0, Math.floor(n)) }, (_, i) => i);
  const border = `1px solid ${themeColor.ink}`;
  return (
    <div className="flex max-w-[528px] flex-wrap items-end justify-center gap-3">
      {hundreds > 0 && (
        <div className="flex max-w-[428px] flex-wrap gap-1">
          {pieces(hundreds).map((i) => (
            <div
              key={i}
              data-testid="hundred-plate"
              style={{
                width: CELL * 10,
                height: CELL * 10,
                border,
                background: `repeating-linear-gradient(0deg, ${BLACK(0.25)} 0 1px, transparent 1px ${CELL}px), repeating-linear-gradient(90deg, ${BLACK(0.25)} 0 1px, transparent 1px ${CELL}px), ${themeColor.mint}`,
              }}
            />
          ))}
        </div>
      )}
      {tens > 0 && (
        <div className="flex gap-1">
          {pieces(tens).map((i) => (
            <div
              key={i}
              data-testid="ten-bar"
              style={{
                width: CELL,
                height: CELL * 10,
                border,
                background: `repeating-linear-gradient(0deg, ${BLACK(0.3)} 0 1px, transparent 1px ${CELL}px), ${themeColor.sky}`,
              }}
            />
          ))}
        </div>
      )}
      {units > 0 && (
        <div className="flex max-w-[78px] flex-wrap gap-1">
          {pieces(units).map((i) => (
            <div
              key={i}
              data-testid="unit-cube"
              style={{ width: CELL, height: CELL, border, background: themeColor.coral }}
            />
          ))}
        </div>
      )}
    </div>
  );
}
