// The figure of a tips card, read from the file. A figure of an unknown kind,
// or one whose numbers lie outside what its drawing can show, reads as null
// and is not drawn; the bounds also keep hostile content from hanging the page.
import { isFiniteNumber } from '../../../lib/finite';
import { isPlainObject } from '../../../stores/records/fieldReaders';
import { readText } from '../../../lib/catalogFilters';

export interface RectFigure {
  width: number;
  height: number;
  unit: string;
}

export type MeoFigure =
  | ({ kind: 'rect_perimeter'; animate: boolean } & RectFigure)
  | ({ kind: 'rect_area'; showGrid: boolean } & RectFigure)
  | { kind: 'grid_rows'; rows: number }
  | { kind: 'number_line'; from: number; to: number; jumps: number[] }
  | { kind: 'step_chain'; steps: string[] }
  | { kind: 'rule_table'; rows: RuleRow[] }
  | { kind: 'number_pairs'; target: number; pairs: [number, number][] }
  | {
      kind: 'polygon_area';
      shape: string;
      base: number;
      height: number;
      base2: number | null;
      unit: string;
    }
  | { kind: 'grid_squares'; n: number }
  | { kind: 'average_bars'; values: number[] };

export interface RuleRow {
  label: string;
  detail: string;
}

export const FIGURE_LIMITS = {
  /** Unit squares of a rect_area grid. */
  gridSquares: 400,
  /** Bands of grid_rows and cells per side of grid_squares. */
  rowsOrCells: 50,
  /** Whole numbers (ticks) a number line spans. */
  numberLineTicks: 200,
  /** Bars of average_bars: at 20 the bar width, 200 / count - 10, reaches 0. */
  bars: 19,
} as const;

type Source = Record<string, unknown>;

const positive = (v: unknown): v is number => isFiniteNumber(v) && v > 0;
const whole = (v: unknown): v is number => Number.isSafeInteger(v);
const count = (v: unknown, most: number): v is number => whole(v) && v >= 1 && v <= most;
const nonEmptyList = (v: unknown): v is unknown[] => Array.isArray(v) && v.length > 0;

function rect(f: Source): RectFigure | null {
  if (!positive(f.width) || !positive(f.height)) return null;
  return { width: f.width, height: f.height, unit: readText(f.unit) };
}

/** The points of a number line: `from`, then one per jump towards `to`. */
export function numberLinePoints(from: number, to: number, jumps: readonly number[]): number[] {
  const direction = to >= from ? 1 : -1;
  const points = [from];
  for (const jump of jumps) points.push(points[points.length - 1]! + direction * jump);
  return points;
}

const READERS: { [K in MeoFigure['kind']]: (f: Source) => Extract<MeoFigure, { kind: K }> | null } =
  {
    rect_perimeter: (f) => {
      const r = rect(f);
      return r && { kind: 'rect_perimeter', ...r, animate: f.animate === true };
    },
    rect_area: (f) => {
      const r = rect(f);
      const showGrid = f.showGrid === true;
      if (!r) return null;
      if (
        showGrid &&
        (!whole(r.width) || !whole(r.height) || r.width * r.height > FIGURE_LIMITS.gridSquares)
      ) {
        return null;
      }
      return { kind: 'rect_area', ...r, showGrid };
    },
    grid_rows: (f) =>
      count(f.rows, FIGURE_LIMITS.rowsOrCells) ? { kind: 'grid_rows', rows: f.rows } : null,
    number_line: (f) => {
      const { from, to, jumps } = f;
      if (!whole(from) || !whole(to) || !nonEmptyList(jumps)) return null;
      // Each jump moves at least 1, so a long list cannot fit the line anyway.
      if (jumps.length >= FIGURE_LIMITS.numberLineTicks) return null;
      if (!jumps.every((j) => whole(j) && j >= 1)) return null;
      const all = [to, ...numberLinePoints(from, to, jumps as number[])];
      if (Math.max(...all) - Math.min(...all) + 1 > FIGURE_LIMITS.numberLineTicks) return null;
      return { kind: 'number_line', from, to, jumps: jumps as number[] };
    },
    step_chain: (f) =>
      nonEmptyList(f.steps) ? { kind: 'step_chain', steps: f.steps.map(readText) } : null,
    rule_table: (f) => {
      if (!nonEmptyList(f.rows)) return null;
      const rows = f.rows.map((row) =>
        isPlainObject(row)
          ? { label: readText(row.label), detail: readText(row.detail) }
          : { label: '', detail: '' },
      );
      return { kind: 'rule_table', rows };
    },
    number_pairs: (f) => {
      const { target, pairs } = f;
      if (!isFiniteNumber(target) || !nonEmptyList(pairs)) return null;
      const isPair = (p: unknown) =>
        Array.isArray(p) && p.length === 2 && p.every((x) => isFiniteNumber(x));
      if (!pairs.every(isPair)) return null;
      return { kind: 'number_pairs', target, pairs: pairs as [number, number][] };
    },
    polygon_area: (f) => {
      const { base, height, base2 } = f;
      if (!positive(base) || !positive(height)) return null;
      const absent = base2 === undefined || base2 === null;
      if (!absent && !positive(base2)) return null;
      return {
        kind: 'polygon_area',
        shape: readText(f.shape),
        base,
        height,
        base2: absent ? null : (base2 as number),
        unit: readText(f.unit),
      };
    },
    grid_squares: (f) =>
      count(f.n, FIGURE_LIMITS.rowsOrCells) ? { kind: 'grid_squares', n: f.n } : null,
    average_bars: (f) => {
      const { values } = f;
      if (!nonEmptyList(values) || values.length > FIGURE_LIMITS.bars) return null;
      if (!values.every((v) => isFiniteNumber(v) && v >= 0)) return null;
      return Math.max(...(values as number[])) > 0
        ? { kind: 'average_bars', values: values as number[] }
        : null;
    },
  };

const isKind = (kind: unknown): kind is MeoFigure['kind'] =>
  typeof kind === 'string' && Object.hasOwn(READERS, kind);

export function readMeoFigure(raw: unknown): MeoFigure | null {
  if (!isPlainObject(raw) || !isKind(raw.kind)) return null;
  return READERS[raw.kind](raw);
}
