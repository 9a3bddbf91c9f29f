import { formatNumber } from '../../../lib/digitGroups';
import { numberLinePoints } from './meoFigure';
import {
  ArrowMarker,
  CORAL,
  CORAL_TEXT,
  FigureBox,
  INK,
  Label,
  paint,
  useMarkerId,
  VIOLET,
} from './svgParts';

export interface NumberLineFigureProps {
  from: number;
  to: number;
  jumps: number[];
}

const AXIS = { left: 30, right: 270, y: 100, length: 240 };
const HEAD = { path: 'M 0 0 L 6 3 L 0 6 Z', refX: 6, refY: 3 };

/** An axis with one arc per jump from `from` towards `to`, each point marked. */
export function NumberLineFigure({ from, to, jumps }: NumberLineFigureProps) {
  const markerId = useMarkerId();
  const points = numberLinePoints(from, to, jumps);
  const lo = Math.min(to, ...points);
  const hi = Math.max(to, ...points);
  const scale = hi === lo ? AXIS.length : AXIS.length / (hi - lo);
  const at = (v: number) => AXIS.left + (v - lo) * scale;
  const sign = to >= from ? '+' : '-';
  const ticks = Array.from({ length: hi - lo + 1 }, (_, i) => lo + i);
  return (
    <FigureBox width={300} height={150}>
      <ArrowMarker id={markerId} head={HEAD} color={CORAL} />
      <line x1={AXIS.left} y1={AXIS.y} x2={AXIS.right} y2={AXIS.y} style={paint(INK, 2)} />
      {ticks.map((v) => (
        <line key={v} x1={at(v)} y1={96} x2={at(v)} y2={104} style={paint(INK, 1.5)} />
      ))}
      {jumps.map((jump, i) => {
        const start = at(points[i]!);
        const end = at(points[i + 1]!);
        const mid = (start + end) / 2;
        return (
          <g key={i}>
            <path
              d={`M ${start} ${AXIS.y} Q ${mid} 66 ${end} ${AXIS.y}`}
              style={paint(CORAL, 2.5)}
              markerEnd={`url(#${markerId})`}
            />
            <Label x={mid} y={60} size={13} color={CORAL_TEXT}>
              {`${sign}${formatNumber(jump)}`}
            </Label>
          </g>
        );
      })}
      {points.map((v, i) => (
        <g key={i}>
          <circle cx={at(v)} cy={AXIS.y} r={5} style={paint(null, 0, VIOLET)} />
          <Label x={at(v)} y={122} size={13} color={INK}>
            {v}
          </Label>
        </g>
      ))}
    </FigureBox>
  );
}
