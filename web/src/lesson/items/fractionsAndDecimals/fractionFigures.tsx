// The four drawings of a part of a whole; the first `shaded` parts are shaded.
import { themeColor } from '../../../styles/themeColors';
import type { ReactNode } from 'react';
import { emojiForText } from '../../kit/emojiForText';
import { ShapeFigure } from '../../kit/ShapeFigure';
import { pieSectorPath } from './pie';

export const FRACTION_FIGURE_SIZE = 160;
const SHADE_COLOUR = themeColor.sun;
const INK = themeColor.ink;

export interface PartsProps {
  total: number;
  shaded: number;
}

const CENTRE = FRACTION_FIGURE_SIZE / 2;
const RADIUS = CENTRE - 4;

export function FractionPie({ total, shaded }: PartsProps) {
  const size = FRACTION_FIGURE_SIZE;
  const fill = (i: number) => (i < shaded ? SHADE_COLOUR : 'white');
  return (
    <svg viewBox={`0 0 ${size} ${size}`} width={size} height={size} data-testid="fraction-pie">
      {total === 1 ? (
        <circle cx={CENTRE} cy={CENTRE} r={RADIUS} fill={fill(0)} stroke={INK} strokeWidth={2} />
      ) : (
        Array.from({ length: total }, (_, i) => (
          <path
            key={i}
            d={pieSectorPath(i, total, { x: CENTRE, y: CENTRE }, RADIUS)}
            fill={fill(i)}
            stroke={INK}
            strokeWidth={2}
          />
        ))
      )}
    </svg>
  );
}

function FaintRow({ total, shaded, gap, item }: PartsProps & { gap: string; item: ReactNode }) {
  return (
    <div
      className={`flex max-w-[28rem] flex-wrap justify-center ${gap}`}
      data-testid="fraction-row"
    >
      {Array.from({ length: total }, (_, i) => (
        <span key={i} className="flex items-center" style={{ opacity: i < shaded ? 1 : 0.25 }}>
          {item}
        </span>
      ))}
    </div>
  );
}

export function FractionIconRow({ total, shaded, iconShape }: PartsProps & { iconShape: string }) {
  return (
    <FaintRow total={total} shaded={shaded} gap="gap-3" item={<ShapeFigure id={iconShape} />} />
  );
}

export function FractionEmojiRow({ total, shaded, imageHint }: PartsProps & { imageHint: string }) {
  const emoji = <span className="text-5xl leading-none">{emojiForText(imageHint)}</span>;
  return <FaintRow total={total} shaded={shaded} gap="gap-2" item={emoji} />;
}

export function FractionStrip({ total, shaded, wide }: PartsProps & { wide: boolean }) {
  const width = wide ? 1.6 * FRACTION_FIGURE_SIZE : FRACTION_FIGURE_SIZE;
  const height = wide ? 0.5 * FRACTION_FIGURE_SIZE : FRACTION_FIGURE_SIZE;
  return (
    <div
      className="flex shrink-0 overflow-hidden rounded-lg border-[3px] border-ink"
      style={{ width, height }}
      data-testid="fraction-strip"
    >
      {Array.from({ length: total }, (_, i) => (
        <div
          key={i}
          className={`flex-1 ${i < total - 1 ? 'border-r-2 border-ink' : ''}`}
          style={{ background: i < shaded ? SHADE_COLOUR : 'white' }}
        />
      ))}
    </div>
  );
}
