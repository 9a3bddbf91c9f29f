import { Figure, INK, VIOLET } from '../marks';
import { unitCubes, type Face, type FaceKind } from './isometric';

const KINDS: readonly FaceKind[] = ['top', 'front', 'side'];
const OPACITY: Record<FaceKind, number> = { top: 0.9, front: 0.55, side: 0.32 };

/** The faces of one kind as one path: they never overlap, so they shade alike. */
export function facesPath(faces: readonly Face[], kind: FaceKind): string {
  return faces
    .filter((face) => face.kind === kind)
    .map((face) => `M${face.points.map((p) => `${p.x} ${p.y}`).join('L')}Z`)
    .join('');
}

/** A block of a × b × c unit cubes; nothing unless all three are whole and positive. */
export function UnitCubesFigure({ a, b, c }: { a: number; b: number; c: number }) {
  const drawing = unitCubes(a, b, c);
  if (!drawing) return null;
  const { viewBox } = drawing;
  return (
    <Figure viewBox={viewBox} data-testid="unit-cubes" data-cell={drawing.cell}>
      {KINDS.map((kind) => (
        <path
          key={kind}
          d={facesPath(drawing.faces, kind)}
          fill={VIOLET}
          fillOpacity={OPACITY[kind]}
          stroke={INK}
          strokeWidth={1.2}
          strokeLinejoin="round"
        />
      ))}
    </Figure>
  );
}
