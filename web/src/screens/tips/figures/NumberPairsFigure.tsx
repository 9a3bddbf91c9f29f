import { formatNumber } from '../../../lib/digitGroups';
import { CORAL, CORAL_TEXT, FigureBox, INK, Label, paint, SKY } from './svgParts';

export interface NumberPairsFigureProps {
  target: number;
  pairs: [number, number][];
}

/** Pairs of numbers joined by a dashed line that makes the target. */
export function NumberPairsFigure({ target, pairs }: NumberPairsFigureProps) {
  return (
    <FigureBox width={220} height={40 * pairs.length + 20}>
      {pairs.map(([a, b], i) => {
        const y = 20 + 40 * i;
        return (
          <g key={i}>
            {(
              [
                [40, a],
                [180, b],
              ] as const
            ).map(([x, value], side) => (
              <g key={side}>
                <circle cx={x} cy={y} r={16} style={paint(SKY, 2, SKY, 0.25)} />
                <Label x={x} y={y + 5} size={14} weight={800} color={INK}>
                  {value}
                </Label>
              </g>
            ))}
            <line x1={56} y1={y} x2={164} y2={y} strokeDasharray="4 3" style={paint(CORAL, 2)} />
            <Label x={110} y={y - 8} size={12} color={CORAL_TEXT}>
              {`= ${formatNumber(target)}`}
            </Label>
          </g>
        );
      })}
    </FigureBox>
  );
}
