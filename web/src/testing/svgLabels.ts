// Finds the labels of a drawn figure whose estimated box crosses one of the
// figure's lines (line, polyline, polygon and rect elements).
import { labelBox, segmentMeetsRect, type Segment, type Spot } from '../lib/labelPlacement';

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

function segmentsOf(svg: SVGSVGElement): Segment[] {
  const segments: Segment[] = [];
  const chain = (points: { x: number; y: number }[], closed: boolean) => {
    const ends = closed ? points.length : points.length - 1;
    for (let i = 0; i < ends; i++) {
      segments.push({ from: points[i]!, to: points[(i + 1) % points.length]! });
    }
  };
  for (const line of svg.querySelectorAll('line')) {
    chain(
      [
        { x: number(line, 'x1'), y: number(line, 'y1') },
        { x: number(line, 'x2'), y: number(line, 'y2') },
      ],
      false,
    );
  }
  for (const shape of svg.querySelectorAll('polygon, polyline')) {
    chain(pointsOf(shape), shape.tagName === 'polygon');
  }
  for (const rect of svg.querySelectorAll('rect')) {
    const [x, y] = [number(rect, 'x'), number(rect, 'y')];
    const [w, h] = [number(rect, 'width'), number(rect, 'height')];
    chain(
      [
        { x, y },
        { x: x + w, y },
        { x: x + w, y: y + h },
        { x, y: y + h },
      ],
      true,
    );
  }
  return segments;
}

/** The texts of the figure's unrotated labels that cross a line of the figure. */
export function labelsCrossingLines(svg: SVGSVGElement): string[] {
  const lines = segmentsOf(svg);
  return [...svg.querySelectorAll('text')]
    .filter((text) => !text.getAttribute('transform'))
    .filter((text) => {
      const spot: Spot = {
        x: number(text, 'x'),
        y: number(text, 'y'),
        anchor: (text.getAttribute('text-anchor') ?? 'start') as Spot['anchor'],
      };
      const box = labelBox(spot, {
        text: text.textContent ?? '',
        size: number(text, 'font-size'),
        baseline: text.getAttribute('dominant-baseline') === 'central' ? 'central' : 'alphabetic',
      });
      return lines.some((line) => segmentMeetsRect(line, box));
    })
    .map((text) => text.textContent ?? '');
}
