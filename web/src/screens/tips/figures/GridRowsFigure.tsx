import { FigureBox, INK, Label, paint, VIOLET_TEXT } from './svgParts';

const FRAME = { x: 55, y: 40, width: 150, height: 180 };

/** A frame cut into `rows` numbered horizontal bands. */
export function GridRowsFigure({ rows }: { rows: number }) {
  const band = FRAME.height / rows;
  const bands = Array.from({ length: rows }, (_, i) => FRAME.y + i * band);
  return (
    <FigureBox width={260} height={260}>
      <rect {...FRAME} style={paint(INK, 3)} />
      {bands.slice(1).map((y) => (
        <line key={y} x1={FRAME.x} y1={y} x2={FRAME.x + FRAME.width} y2={y} style={paint(INK, 3)} />
      ))}
      {bands.map((top, i) => (
        <Label key={top} x={130} y={top + band / 2 + 5} size={14} weight={800} color={VIOLET_TEXT}>
          {i + 1}
        </Label>
      ))}
    </FigureBox>
  );
}
