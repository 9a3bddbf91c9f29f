import { themeColor, themeDeepColor } from '../../../styles/themeColors';
import { pointPositions, segmentShares } from './diagramGeometry';

export interface SegmentDiagramProps {
  points: readonly string[];
  segmentLabels: readonly string[];
  /** One ratio per gap; equal gaps when missing. */
  segmentRatios: readonly number[] | null;
}

const WIDTH = 320;
const HEIGHT = 90;
const LINE_Y = 45;

/** Labelled points on a line, the lengths of the gaps written over them. */
export function SegmentDiagram({ points, segmentLabels, segmentRatios }: SegmentDiagramProps) {
  const gaps = Math.max(0, points.length - 1);
  const ratios = segmentRatios?.length === gaps ? segmentRatios : Array<number>(gaps).fill(1);
  const xs = pointPositions(segmentShares(ratios));
  return (
    <svg
      width={WIDTH}
      height={HEIGHT}
      viewBox={`0 0 ${WIDTH} ${HEIGHT}`}
      data-testid="segment-diagram"
    >
      {points.length > 0 && (
        <line
          x1={xs[0]}
          y1={LINE_Y}
          x2={xs[xs.length - 1]}
          y2={LINE_Y}
          stroke={themeColor.ink}
          strokeWidth={3}
        />
      )}
      {xs.slice(1).map((x, gap) =>
        segmentLabels[gap] ? (
          <text
            key={`gap-${gap}`}
            x={(xs[gap]! + x) / 2}
            y={31}
            textAnchor="middle"
            fontSize={15}
            fontWeight="bold"
            fill={themeDeepColor.violet}
          >
            {segmentLabels[gap]}
          </text>
        ) : null,
      )}
      {points.map((label, i) => (
        <g key={`point-${i}`}>
          <circle
            cx={xs[i]}
            cy={LINE_Y}
            r={6}
            fill={themeColor.sun}
            stroke={themeColor.ink}
            strokeWidth={2}
          />
          <text
            x={xs[i]}
            y={69}
            textAnchor="middle"
            fontSize={17}
            fontWeight="bold"
            fill={themeColor.ink}
          >
            {label}
          </text>
        </g>
      ))}
    </svg>
  );
}
