import { INK, VIOLET } from '../marks';
import { netDrawing } from './nets';

/** The flat net of a cube, a cuboid or a cylinder, in a 220 × 220 box. */
export function NetFigure({ shape }: { shape: string }) {
  const net = netDrawing(shape);
  if (!net) return null;
  const paint = { fill: VIOLET, fillOpacity: 0.55, stroke: INK, strokeWidth: 2 };
  return (
    <svg
      viewBox={net.viewBox}
      width={220}
      height={220}
      className="shrink-0"
      data-testid="net-figure"
    >
      {net.rects.map((r, i) => (
        <rect key={`r${i}`} {...r} {...paint} />
      ))}
      {net.circles.map((c, i) => (
        <circle key={`c${i}`} {...c} {...paint} />
      ))}
    </svg>
  );
}
