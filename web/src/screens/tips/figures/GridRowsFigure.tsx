import { FigureBox, INK, Label, paint, SKY, VIOLET } from './svgParts';

const FRAME = { x: 55, y: 40, width: 150, height: 180 };
const SEAT_ROOM = 0.7;

/**
 * A frame cut into `rows` numbered horizontal bands; with `seats`, each band
 * holds that many seats in a row and its number stands left of the frame.
 */
export function GridRowsFigure({ rows, seats }: { rows: number; seats: number | null }) {
  const band = FRAME.height / rows;
  const bands = Array.from({ length: rows }, (_, i) => FRAME.y + i * band);
  const place = seats === null ? null : FRAME.width / seats;
  const seat = place === null ? 0 : Math.min(place, band) * SEAT_ROOM;
  return (
    <FigureBox width={260} height={260}>
      <rect {...FRAME} style={paint(INK, 3)} />
      {bands.slice(1).map((y) => (
        <line key={y} x1={FRAME.x} y1={y} x2={FRAME.x + FRAME.width} y2={y} style={paint(INK, 3)} />
      ))}
      {place !== null &&
        bands.flatMap((top) =>
          Array.from({ length: seats ?? 0 }, (_, j) => (
            <rect
              key={`${top}-${j}`}
              data-testid="seat"
              x={FRAME.x + j * place + (place - seat) / 2}
              y={top + (band - seat) / 2}
              width={seat}
              height={seat}
              rx={seat / 4}
              style={paint(SKY, 1.5, SKY, 0.35)}
            />
          )),
        )}
      {bands.map((top, i) => (
        <Label
          key={top}
          x={place === null ? 130 : FRAME.x - 10}
          y={top + band / 2 + 5}
          size={14}
          weight={800}
          color={VIOLET}
          anchor={place === null ? 'middle' : 'end'}
        >
          {i + 1}
        </Label>
      ))}
    </FigureBox>
  );
}
