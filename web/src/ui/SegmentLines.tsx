import type { SVGProps } from 'react';
import type { Segment } from '../lib/labelPlacement';

/** One SVG line per segment, each drawn with the same attributes. */
export function SegmentLines({
  segments,
  ...line
}: { segments: readonly Segment[] } & SVGProps<SVGLineElement>) {
  return segments.map(({ from, to }, i) => (
    <line key={i} x1={from.x} y1={from.y} x2={to.x} y2={to.y} {...line} />
  ));
}
