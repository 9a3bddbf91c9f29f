// Checks the labels of a drawn figure against its lines (line, polyline,
// polygon, rect and circle elements): no label's estimated box crosses a line,
// and a label that names a line (data-names) stands nearer to it than to any
// other. A line's name is its data-line; a polygon's sides are named in order
// by its comma-separated data-sides.
import {
  circleSegments,
  labelBox,
  nearestIsNamed,
  segmentMeetsRect,
  type Segment,
  type Spot,
  unionBox,
} from '../lib/labelPlacement';

interface NamedSegment extends Segment {
  name: string;
}

// A circle this small is a dot marking a point, not a line.
const DOT_RADIUS = 8;

const number = (element: Element, name: string) => Number(element.getAttribute(name) ?? 0);

function pointsOf(element: Element): { x: number; y: number }[] {
  const values = (element.getAttribute('points') ?? '')
    .trim()
    .split(/[\s,]+/)
    .map(Number);
  const points = [];
  for (let i = 0; i + 1 < values.length; i += 2) points.push({ x: values[i]!, y: values[i + 1]! });
  return points;
}

function segmentsOf(svg: SVGSVGElement): NamedSegment[] {
  const segments: NamedSegment[] = [];
  const chain = (element: Element, points: { x: number; y: number }[], closed: boolean) => {
    const sides = (element.getAttribute('data-sides') ?? '').split(',');
    const name = element.getAttribute('data-line') ?? '';
    const ends = closed ? points.length : points.length - 1;
    for (let i = 0; i < ends; i++) {
      segments.push({
        from: points[i]!,
        to: points[(i + 1) % points.length]!,
        name: sides[i] || name,
      });
    }
  };
  for (const line of svg.querySelectorAll('line')) {
    chain(
      line,
      [
        { x: number(line, 'x1'), y: number(line, 'y1') },
        { x: number(line, 'x2'), y: number(line, 'y2') },
      ],
      false,
    );
  }
  for (const shape of svg.querySelectorAll('polygon, polyline')) {
    chain(shape, pointsOf(shape), shape.tagName === 'polygon');
  }
  for (const rect of svg.querySelectorAll('rect')) {
    const [x, y] = [number(rect, 'x'), number(rect, 'y')];
    const [w, h] = [number(rect, 'width'), number(rect, 'height')];
    const corners = [
      { x, y },
      { x: x + w, y },
      { x: x + w, y: y + h },
      { x, y: y + h },
    ];
    chain(rect, corners, true);
  }
  for (const circle of svg.querySelectorAll('circle')) {
    const [cx, cy, r] = [number(circle, 'cx'), number(circle, 'cy'), number(circle, 'r')];
    if (r <= DOT_RADIUS) continue;
    const name = circle.getAttribute('data-line') ?? '';
    segments.push(...circleSegments({ x: cx, y: cy }, r).map((chord) => ({ ...chord, name })));
  }
  return segments;
}

function boxOf(text: Element) {
  const spot: Spot = {
    x: number(text, 'x'),
    y: number(text, 'y'),
    anchor: (text.getAttribute('text-anchor') ?? 'start') as Spot['anchor'],
  };
  return labelBox(spot, {
    text: text.textContent ?? '',
    size: number(text, 'font-size'),
    baseline: text.getAttribute('dominant-baseline') === 'central' ? 'central' : 'alphabetic',
  });
}

/**
 * What is wrong with the figure's unrotated labels: "TEXT crosses a line", or
 * "TEXT stands nearer another line than NAME" (the lines of one label, all
 * naming the same line, taken together); empty when nothing is.
 */
export function labelFaults(svg: SVGSVGElement): string[] {
  const lines = segmentsOf(svg);
  const texts = [...svg.querySelectorAll('text')].filter((t) => !t.getAttribute('transform'));
  const crossing = texts
    .filter((text) => lines.some((line) => segmentMeetsRect(line, boxOf(text))))
    .map((text) => `${text.textContent} crosses a line`);
  const names = new Set(texts.map((text) => text.getAttribute('data-names')).filter(Boolean));
  const misplaced = [...names].flatMap((name) => {
    const label = texts.filter((text) => text.getAttribute('data-names') === name);
    const named = lines.filter((line) => line.name === name);
    const others = lines.filter((line) => line.name !== name);
    if (named.length > 0 && nearestIsNamed(unionBox(label.map(boxOf)), named, others)) return [];
    return [`${label.map((t) => t.textContent).join(' ')} stands nearer another line than ${name}`];
  });
  return [...crossing, ...misplaced];
}
