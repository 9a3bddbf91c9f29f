// Sectors of a divided disc: sector 0 starts at 12 o'clock, the others follow clockwise.
import { round2, type Point } from '../geometry/plane';

const RADIANS = Math.PI / 180;

/** The closed path centre → arc → centre of sector i of `total`, for total ≥ 2. */
export function pieSectorPath(i: number, total: number, centre: Point, radius: number): string {
  const at = (deg: number) => ({
    x: round2(centre.x + radius * Math.cos(deg * RADIANS)),
    y: round2(centre.y + radius * Math.sin(deg * RADIANS)),
  });
  const start = at((i / total) * 360 - 90);
  const end = at(((i + 1) / total) * 360 - 90);
  const large = 360 / total > 180 ? 1 : 0;
  return `M ${centre.x} ${centre.y} L ${start.x} ${start.y} A ${radius} ${radius} 0 ${large} 1 ${end.x} ${end.y} Z`;
}
