// @vitest-environment node
import { describe, expect, test } from 'vitest';
import { nearestIsNamed, segmentRectDistance, type Segment } from './labelPlacement';

const box = { left: 0, top: 0, right: 10, bottom: 4 };
const segment = (x1: number, y1: number, x2: number, y2: number): Segment => ({
  from: { x: x1, y: y1 },
  to: { x: x2, y: y2 },
});

describe('segmentRectDistance', () => {
  test.each([
    ['crossing the box', segment(-5, 2, 15, 2), 0],
    ['along the bottom, 3 below', segment(-5, 7, 15, 7), 3],
    ['beside, ending short of the box', segment(14, -10, 14, 10), 4],
    ['pointing at a corner from afar', segment(13, 8, 20, 20), 5],
    ['diagonal past a corner', segment(12, 6, 20, -2), Math.SQRT2 * 2],
  ])('%s: %f', (_, line, distance) => {
    expect(segmentRectDistance(line, box)).toBeCloseTo(distance);
  });
});

describe('nearestIsNamed', () => {
  const height = segment(12, -10, 12, 10);
  const side = segment(-5, 7, 15, 7);
  test('the named line must come nearest, ties allowed', () => {
    expect(nearestIsNamed(box, [height], [side])).toBe(true);
    expect(nearestIsNamed(box, [side], [height])).toBe(false);
    expect(nearestIsNamed(box, [height], [segment(12, 20, 12, 30), segment(-5, 6, 15, 6)])).toBe(
      true,
    );
  });
});
