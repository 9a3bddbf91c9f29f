import { Figure } from '../marks';
import { originBox } from '../plane';
import { LineMarks } from './LineMarks';
import { linePair } from './lineLayout';

export interface LinePairFigureProps {
  relation: string;
  rotation: number;
  spread: number;
  color: string;
}

/** Two lines, perpendicular, parallel or crossing, turned about the centre. */
export function LinePairFigure({ relation, rotation, spread, color }: LinePairFigureProps) {
  return (
    <Figure viewBox={originBox(200)} data-testid="line-pair">
      <g transform={`rotate(${rotation} 100 100)`}>
        <LineMarks marks={linePair(relation, spread)} color={color} />
      </g>
    </Figure>
  );
}
