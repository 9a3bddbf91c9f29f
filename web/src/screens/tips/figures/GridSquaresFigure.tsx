import { FigureBox, INK, Label, paint } from './svgParts';

const SQUARE = { x: 40, y: 40, side: 180 };

/** A square cut into n × n equal cells. */
export function GridSquaresFigure({ n }: { n: number }) {
  const cuts = Array.from({ length: n - 1 }, (_, i) => SQUARE.x + ((i + 1) * SQUARE.side) / n);
  const far = SQUARE.x + SQUARE.side;
  return (
    <FigureBox width={260} height={260}>
      <rect
        x={SQUARE.x}
        y={SQUARE.y}
        width={SQUARE.side}
        height={SQUARE.side}
        style={paint(INK, 3)}
      />
      {cuts.map((c) => (
        <g key={c} style={paint(INK, 1.5)}>
          <line x1={c} y1={SQUARE.y} x2={c} y2={far} />
          <line x1={SQUARE.x} y1={c} x2={far} y2={c} />
        </g>
      ))}
      <Label x={130} y={246} size={14} color={INK}>
        {`Lưới ${n} × ${n}`}
      </Label>
    </FigureBox>
  );
}
