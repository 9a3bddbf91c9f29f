// @vitest-environment node
import { readMeoFigure } from './meoFigure';

test.each([
  // Drawn.
  [{ kind: 'rect_perimeter', width: 6, height: 4, unit: 'cm' }, true],
  [{ kind: 'rect_area', width: 2.5, height: 4, showGrid: false }, true],
  [{ kind: 'rect_area', width: 20, height: 20, showGrid: true }, true],
  [{ kind: 'grid_rows', rows: 50 }, true],
  [{ kind: 'number_line', from: 0, to: 199, jumps: [199] }, true],
  [{ kind: 'step_chain', steps: ['a', 5] }, true],
  [{ kind: 'rule_table', rows: [{ label: 'x' }] }, true],
  [{ kind: 'number_pairs', target: 10, pairs: [[1, 9]] }, true],
  [{ kind: 'polygon_area', shape: 'trapezoid', base: 10, height: 4 }, true],
  [{ kind: 'grid_squares', n: 1 }, true],
  [{ kind: 'average_bars', values: [...Array(18).fill(0), 1] }, true],
  // Not drawn: unknown or missing, and every limit.
  [undefined, false],
  [{ kind: 'pie_chart' }, false],
  [{ kind: 'toString' }, false],
  [{ kind: 'rect_perimeter', width: 0, height: 4 }, false],
  [{ kind: 'rect_perimeter', width: Infinity, height: 4 }, false],
  [{ kind: 'rect_area', width: 2.5, height: 4, showGrid: true }, false],
  [{ kind: 'rect_area', width: 2 ** 63, height: 1, showGrid: true }, false],
  [{ kind: 'rect_area', width: 21, height: 20, showGrid: true }, false],
  [{ kind: 'grid_rows', rows: 0 }, false],
  [{ kind: 'grid_rows', rows: 51 }, false],
  [{ kind: 'grid_rows', rows: 2.5 }, false],
  [{ kind: 'number_line', from: 0, to: 200, jumps: [200] }, false],
  [{ kind: 'number_line', from: 0, to: 5, jumps: [] }, false],
  [{ kind: 'number_line', from: 0, to: 5, jumps: [0] }, false],
  [{ kind: 'number_line', from: 0, to: 5, jumps: Array(100_000).fill(1) }, false],
  [{ kind: 'step_chain', steps: [] }, false],
  [{ kind: 'rule_table', rows: 'x' }, false],
  [{ kind: 'number_pairs', target: 10, pairs: [[1, 9, 0]] }, false],
  [{ kind: 'number_pairs', target: 10, pairs: [[1, '9']] }, false],
  [{ kind: 'polygon_area', base: 10, height: 4, base2: -1 }, false],
  [{ kind: 'grid_squares', n: 51 }, false],
  [{ kind: 'average_bars', values: [] }, false],
  [{ kind: 'average_bars', values: [0, 0] }, false],
  [{ kind: 'average_bars', values: [3, -1] }, false],
  [{ kind: 'average_bars', values: Array(20).fill(1) }, false],
])('%j drawn: %s', (figure, drawn) => {
  expect(readMeoFigure(figure) !== null).toBe(drawn);
});
