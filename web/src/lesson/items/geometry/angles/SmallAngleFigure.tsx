import { Figure, INK, Rays } from '../marks';
import { arcPath, fitInto, pointAt, type Box } from '../plane';
import { SMALL_ANGLE_FIGURE } from './angleLayout';

/** An unlabelled angle; `viewBox` is shared by the angles of one row. */
export function SmallAngleFigure({ angleDeg, viewBox }: { angleDeg: number; viewBox: Box }) {
  const { vertex, ray, arc, size, stroke } = SMALL_ANGLE_FIGURE;
  const ends = [pointAt(vertex, ray, 0), pointAt(vertex, ray, angleDeg)];
  return (
    <Figure viewBox={viewBox} {...fitInto(viewBox, size)}>
      <Rays from={vertex} ends={ends} width={stroke} round />
      <path d={arcPath(vertex, arc, 0, angleDeg)} fill="none" stroke={INK} strokeWidth={2} />
    </Figure>
  );
}
