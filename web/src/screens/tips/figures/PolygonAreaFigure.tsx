import { formatNumber } from '../../../lib/digitGroups';
import { placeHeightLabel } from '../../../lib/heightLabel';
import { LINE_EM, outlineSegments } from '../../../lib/labelPlacement';
import { SegmentLines } from '../../../ui/SegmentLines';
import { CORAL, CORAL_TEXT, FigureBox, INK, Label, paint, VIOLET } from './svgParts';

export interface PolygonAreaFigureProps {
  shape: string;
  base: number;
  height: number;
  base2: number | null;
  unit: string;
}

const BOX = 260;
const BASE_Y = 220;
const CENTRE = 130;
const TYPE = 13;
const GAP = 10;

type Point = { x: number; y: number };

/** A triangle ("triangle") or a trapezoid (any other shape) with its dashed height. */
export function PolygonAreaFigure({ shape, base, height, base2, unit }: PolygonAreaFigureProps) {
  const k = 180 / Math.max(base, base2 ?? base, height);
  const left = CENTRE - (base * k) / 2;
  const right = CENTRE + (base * k) / 2;
  const top = BASE_Y - height * k;
  const triangle = shape === 'triangle';
  const topSide = (base2 ?? 0.6 * base) * k;
  const topLeft = CENTRE - topSide / 2;
  const heightX = triangle ? left + 0.4 * base * k : topLeft;
  const outline: Point[] = triangle
    ? [
        { x: left, y: BASE_Y },
        { x: right, y: BASE_Y },
        { x: heightX, y: top },
      ]
    : [
        { x: left, y: BASE_Y },
        { x: right, y: BASE_Y },
        { x: topLeft + topSide, y: top },
        { x: topLeft, y: top },
      ];
  const heightLabel = placeHeightLabel({
    height: { from: { x: heightX, y: top }, to: { x: heightX, y: BASE_Y } },
    text: `cao ${formatNumber(height)} ${unit}`,
    size: TYPE,
    others: outlineSegments(outline),
    bounds: { left: 0, top: 0, right: BOX, bottom: BOX },
    gap: GAP,
    side: triangle ? 'right' : 'left',
    apexOnTop: triangle,
  });
  return (
    <FigureBox width={BOX} height={BOX}>
      <polygon
        points={outline.map((p) => `${p.x},${p.y}`).join(' ')}
        data-sides={triangle ? 'day' : 'day,,top,'}
        style={paint(INK, 3, VIOLET, 0.12)}
      />
      <SegmentLines
        segments={heightLabel.pieces}
        strokeDasharray="4 3"
        style={paint(CORAL, 2)}
        data-line="cao"
      />
      <Label x={CENTRE} y={242} size={TYPE} color={INK} names="day">
        {`${triangle ? 'đáy' : 'đáy lớn'} ${formatNumber(base)} ${unit}`}
      </Label>
      {!triangle && (
        <Label x={CENTRE} y={top - 8} size={TYPE} color={INK} names="top">
          {`đáy nhỏ ${base2 === null ? '…' : formatNumber(base2)} ${unit}`}
        </Label>
      )}
      {heightLabel.lines.map((line, i) => (
        <Label
          key={i}
          x={heightLabel.at.x}
          y={heightLabel.at.y + i * LINE_EM * TYPE}
          size={TYPE}
          color={CORAL_TEXT}
          anchor={heightLabel.at.anchor}
          names="cao"
        >
          {line}
        </Label>
      ))}
    </FigureBox>
  );
}
