import { INK, VIOLET } from '../marks';
import { viewBoxOf } from '../plane';
import { unitCubes, type FaceKind } from './isometric';

const OPACITY: Record<FaceKind, number> = { top: 0.9, front: 0.55, side: 0.32 };

/** A block of a × b × c unit cubes; nothing unless all three are whole and positive. */
export function UnitCubesFigure({ a, b, c }: { a: number; b: number; c: number }) {
  const drawing = unitCubes(a, b, c);
  if (!drawing) return null;
  const { viewBox } = drawing;
  return (
    <svg
      viewBox={viewBoxOf(viewBox)}
      width={viewBox.width}
      height={viewBox.height}
      className="shrink-0"
      data-testid="unit-cubes"
      data-cell={drawing.cell}
    >
      {drawing.faces.map((face, i) => (
        <polygon
          key={i}
          points={face.points.map((p) => `${p.x},${p.y}`).join(' ')}
          fill={VIOLET}
          fillOpacity={OPACITY[face.kind]}
          stroke={INK}
          strokeWidth={1.2}
        />
      ))}
    </svg>
  );
}
