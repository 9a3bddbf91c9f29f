import { render } from '@testing-library/react';
import { readMeoFigure } from './meoFigure';
import { labelFaults } from '../../../testing/svgLabels';
import { MeoFigureView } from './MeoFigureView';

function draw(figure: Record<string, unknown>) {
  const { container } = render(<MeoFigureView figure={readMeoFigure(figure)} />);
  const all = (selector: string) => [...container.querySelectorAll(selector)];
  const texts = () => all('text').map((t) => t.textContent);
  const num = (el: Element, name: string) => Number(el.getAttribute(name));
  return { container, all, texts, num };
}

test('number_line 2 → 8 by [3, 3]: points, ticks, "+3" arcs; from 8 to 2 the arcs read "-3"', () => {
  const { all, texts, num } = draw({ kind: 'number_line', from: 2, to: 8, jumps: [3, 3] });
  const ticks = all('line').filter((l) => l.getAttribute('y1') === '96');
  expect(ticks.map((t) => num(t, 'x1'))).toEqual([30, 70, 110, 150, 190, 230, 270]);
  expect(all('circle').map((c) => num(c, 'cx'))).toEqual([30, 150, 270]);
  expect(texts()).toEqual(['+3', '+3', '2', '5', '8']);
  expect(all('path[marker-end]').map((p) => p.getAttribute('d'))).toEqual([
    'M 30 100 Q 90 66 150 100',
    'M 150 100 Q 210 66 270 100',
  ]);

  expect(draw({ kind: 'number_line', from: 8, to: 2, jumps: [3, 3] }).texts()).toEqual([
    '-3',
    '-3',
    '8',
    '5',
    '2',
  ]);
});

test('arrowheads of two figures point at markers of their own', () => {
  const { all } = draw({ kind: 'number_line', from: 0, to: 4, jumps: [4] });
  render(<MeoFigureView figure={readMeoFigure({ kind: 'step_chain', steps: ['a', 'b'] })} />);
  const ids = [...document.querySelectorAll('marker')].map((m) => m.id);
  expect(new Set(ids).size).toBe(2);
  expect(all('path[marker-end]')[0]!.getAttribute('marker-end')).toBe(`url(#${ids[0]})`);
});

test.each([
  [
    [2, 4, 6],
    ['TB = 4', '2', '4', '6'],
  ],
  [
    [1, 2],
    ['TB = 1,5', '1', '2'],
  ],
  [
    [1500, 2500],
    ['TB = 2.000', '1.500', '2.500'],
  ],
])('average_bars of %j writes its numbers as the page does: %j', (values, labels) => {
  expect(draw({ kind: 'average_bars', values }).texts()).toEqual(labels);
});

test('average_bars: bars of width 200 / count - 10 on the baseline, the mean line across', () => {
  const { all, num } = draw({ kind: 'average_bars', values: [2, 4, 6] });
  const w = 200 / 3 - 10;
  const bars = all('rect').map((r) => ['x', 'y', 'width', 'height'].map((a) => num(r, a)));
  const expected = [2, 4, 6].map((v, i) => [
    30 + i * (w + 10),
    190 - (v * 160) / 6,
    w,
    (v * 160) / 6,
  ]);
  bars.flat().forEach((value, i) => expect(value).toBeCloseTo(expected.flat()[i]!));
  expect(num(all('line')[0]!, 'y1')).toBeCloseTo(190 - (4 * 160) / 6);
});

test('a trapezoid without base2: top side 0.6 × base, "đáy nhỏ" with its unit but no number', () => {
  const { all, texts } = draw({
    kind: 'polygon_area',
    shape: 'trapezoid',
    base: 10,
    height: 4,
    unit: 'm',
  });
  // k = 18: the base spans 40..220 on y 220, the top side 108 long at y 148.
  expect(all('polygon')[0]!.getAttribute('points')).toBe('40,220 220,220 184,148 76,148');
  expect(texts()).toEqual(['đáy lớn 10 m', 'đáy nhỏ … m', 'cao 4 m']);
});

test('a triangle: apex at 0.4 of the base, its height label beside the dashed height', () => {
  const { all, texts } = draw({
    kind: 'polygon_area',
    shape: 'triangle',
    base: 8,
    height: 5,
    unit: 'cm',
  });
  expect(all('polygon')[0]!.getAttribute('points')).toBe('40,220 220,220 112,107.5');
  // One line right of the line has no room but by the base, which it would seem
  // to name: "cao" stands over its measure, beside the height.
  expect(texts()).toEqual(['đáy 8 cm', 'cao', '5 cm']);
  const height = all('text')[1]!;
  expect([height.getAttribute('x'), height.getAttribute('text-anchor')]).toEqual(['122', 'start']);
});

describe('each label beside the line it names, crossing none', () => {
  test.each([
    { kind: 'polygon_area', shape: 'triangle', base: 8, height: 5, unit: 'cm' },
    { kind: 'polygon_area', shape: 'triangle', base: 4, height: 9, unit: 'cm' },
    { kind: 'polygon_area', shape: 'triangle', base: 6, height: 4, unit: 'cm' },
    { kind: 'polygon_area', shape: 'triangle', base: 12, height: 3, unit: 'dm' },
    { kind: 'polygon_area', shape: 'triangle', base: 2, height: 10, unit: 'cm' },
    { kind: 'polygon_area', shape: 'trapezoid', base: 10, base2: 6, height: 4, unit: 'm' },
    { kind: 'polygon_area', shape: 'trapezoid', base: 10, height: 4, unit: 'm' },
    { kind: 'polygon_area', shape: 'trapezoid', base: 6, base2: 2, height: 7, unit: 'dm' },
    { kind: 'average_bars', values: [2, 4, 6] },
    { kind: 'average_bars', values: [6, 4, 2] },
    { kind: 'average_bars', values: [5, 5] },
    { kind: 'grid_rows', rows: 3 },
  ])('%j', (figure) => {
    const { container } = draw(figure);
    expect(labelFaults(container.querySelector('svg')!)).toEqual([]);
  });
});

test('rule_table: an empty detail makes a row 34 high with its label alone', () => {
  const detail = 'Mỗi lần thêm một thừa số 2, tích tăng thêm 2.';
  const { container, all, num, texts } = draw({
    kind: 'rule_table',
    rows: [
      { label: '2 x 2 = 4', detail: '' },
      { label: '2 x 1 = 2', detail },
    ],
  });
  expect(all('rect').map((r) => [num(r, 'y'), num(r, 'height')])).toEqual([
    [0, 34],
    [34, 66],
  ]);
  expect(texts()).toEqual([
    '2 x 2 = 4',
    '2 x 1 = 2',
    'Mỗi lần thêm một thừa số 2, tích tăng',
    'thêm 2.',
  ]);
  expect(container.querySelector('svg')!.getAttribute('height')).toBe('100');
});

test('rect_area with its grid: one unit square per cell and the area written out', () => {
  const { all, texts } = draw({
    kind: 'rect_area',
    width: 3,
    height: 4,
    unit: 'cm',
    showGrid: true,
  });
  expect(all('rect')).toHaveLength(1 + 12);
  expect(texts()).toEqual(['3 × 4 = 12 cm vuông']);
});

test('rect_perimeter: the dot laps the outline every 3 s without end, only when animated', () => {
  const { all } = draw({ kind: 'rect_perimeter', width: 6, height: 4, unit: 'cm', animate: true });
  const motion = all('animateMotion')[0]!;
  expect(motion.getAttribute('path')).toBe('M 40 70 H 220 V 190 H 40 Z');
  expect([motion.getAttribute('dur'), motion.getAttribute('repeatCount')]).toEqual([
    '3s',
    'indefinite',
  ]);
  expect(draw({ kind: 'rect_perimeter', width: 6, height: 4 }).all('circle')).toHaveLength(0);
});
