import { ParallelMark, RightAngleMark } from '../marks';
import { linePair } from './lineLayout';

export interface LinePairFigureProps {
  relation: string;
  rotation: number;
  spread: number;
  color: string;
}

/** Two lines, perpendicular, parallel or crossing, turned about the centre. */
export function LinePairFigure({ relation, rotation, spread, color }: LinePairFigureProps) {
  const pair = linePair(relation, spread);
  return (
    <svg
      viewBox="0 0 200 200"
      width={200}
      height={200}
      className="shrink-0"
      data-testid="line-pair"
    >
      <g transform={`rotate(${rotation} 100 100)`}>
        {pair.lines.map((l, i) => (
          <line key={i} {...l} stroke={color} strokeWidth={4} strokeLinecap="round" />
        ))}
        {pair.rightAngles.map((corner, i) => (
          <RightAngleMark key={i} corner={corner} />
        ))}
        {pair.parallels.map((tip, i) => (
          <ParallelMark key={i} tip={tip} color={color} />
        ))}
      </g>
    </svg>
  );
}
