import { formatNumber } from '../../../lib/digitGroups';
import { outlineSegments, placeLabel, type Spot } from '../../../lib/labelPlacement';
import { CORAL, CORAL_TEXT, FigureBox, INK, Label, MINT, paint } from './svgParts';

const BASELINE = 190;
const TYPE = 12;

/** The mean, whole or to one decimal place. */
const formatMean = (m: number): string => formatNumber(Number(m.toFixed(1)));

/** Bars of the values with a dashed line at their mean. */
export function AverageBarsFigure({ values }: { values: number[] }) {
  const count = values.length;
  const w = 200 / count - 10;
  const s = 160 / Math.max(...values);
  const mean = values.reduce((sum, v) => sum + v, 0) / count;
  const meanY = BASELINE - mean * s;
  const bars = values.map((value, i) => ({
    x: 30 + i * (w + 10),
    y: BASELINE - value * s,
    h: value * s,
    value,
  }));
  const lines = bars.flatMap(({ x, y, h }) =>
    outlineSegments([
      { x, y },
      { x: x + w, y },
      { x: x + w, y: y + h },
      { x, y: y + h },
    ]),
  );
  lines.push({ from: { x: 30, y: meanY }, to: { x: 230, y: meanY } });
  const meanText = `TB = ${formatMean(mean)}`;
  // Above the line at its right end, else at its left end, else under it:
  // the first place clear of the bars.
  const spots: Spot[] = [
    { x: 230, y: meanY - 6, anchor: 'end' },
    { x: 30, y: meanY - 6, anchor: 'start' },
    { x: 230, y: meanY + 6 + TYPE, anchor: 'end' },
    { x: 30, y: meanY + 6 + TYPE, anchor: 'start' },
  ];
  const meanSpot = placeLabel(spots, { text: meanText, size: TYPE }, lines, {
    left: 0,
    top: 0,
    right: 260,
    bottom: 220,
  });
  return (
    <FigureBox width={260} height={220}>
      <line x1={30} y1={meanY} x2={230} y2={meanY} strokeDasharray="5 4" style={paint(CORAL, 2)} />
      <Label x={meanSpot.x} y={meanSpot.y} size={TYPE} color={CORAL_TEXT} anchor={meanSpot.anchor}>
        {meanText}
      </Label>
      {bars.map(({ x, y, h, value }, i) => (
        <g key={i}>
          <rect x={x} y={y} width={w} height={h} style={paint(MINT, 2, MINT, 0.5)} />
          <Label x={x + w / 2} y={206} size={TYPE} color={INK}>
            {value}
          </Label>
        </g>
      ))}
    </FigureBox>
  );
}
