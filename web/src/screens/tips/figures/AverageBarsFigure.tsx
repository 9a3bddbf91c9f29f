import { CORAL, FigureBox, INK, Label, MINT, paint } from './svgParts';

const BASELINE = 190;

/** The mean written with a decimal point: whole, else to one decimal place. */
export const formatMean = (m: number): string => (Number.isInteger(m) ? String(m) : m.toFixed(1));

/** Bars of the values with a dashed line at their mean. */
export function AverageBarsFigure({ values }: { values: number[] }) {
  const count = values.length;
  const w = 200 / count - 10;
  const s = 160 / Math.max(...values);
  const mean = values.reduce((sum, v) => sum + v, 0) / count;
  const meanY = BASELINE - mean * s;
  return (
    <FigureBox width={260} height={220}>
      <line x1={30} y1={meanY} x2={230} y2={meanY} strokeDasharray="5 4" style={paint(CORAL, 2)} />
      <Label x={230} y={meanY - 6} size={12} color={CORAL} anchor="end">
        {`TB = ${formatMean(mean)}`}
      </Label>
      {values.map((v, i) => {
        const x = 30 + i * (w + 10);
        return (
          <g key={i}>
            <rect
              x={x}
              y={BASELINE - v * s}
              width={w}
              height={v * s}
              style={paint(MINT, 2, MINT, 0.5)}
            />
            <Label x={x + w / 2} y={206} size={12} color={INK}>
              {v}
            </Label>
          </g>
        );
      })}
    </FigureBox>
  );
}
