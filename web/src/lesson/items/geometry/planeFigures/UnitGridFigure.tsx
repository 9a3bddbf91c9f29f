import { themeColor } from '../../../../styles/themeColors';
import { Figure } from '../marks';
import { originBox } from '../plane';
const CELL = 32;
const SKY = themeColor.sky;

export type GridMode = 'area' | 'perimeter' | string;

export interface GridFill {
  x: number;
  y: number;
  width: number;
  height: number;
  fill: string;
  fillOpacity: number;
}

/**
 * The grounds of the squares, as few rectangles: all shaded for an area, the
 * border ring shaded for a perimeter (the inner squares white on top), else white.
 */
export function gridFills(rows: number, cols: number, mode: GridMode): GridFill[] {
  const all = { x: 0, y: 0, width: cols * CELL, height: rows * CELL };
  if (mode === 'area') return [{ ...all, fill: SKY, fillOpacity: 0.5 }];
  if (mode !== 'perimeter') return [{ ...all, fill: 'white', fillOpacity: 1 }];
  const ring = [{ ...all, fill: SKY, fillOpacity: 0.7 }];
  if (rows <= 2 || cols <= 2) return ring;
  const inner = { x: CELL, y: CELL, width: (cols - 2) * CELL, height: (rows - 2) * CELL };
  return [...ring, { ...inner, fill: 'white', fillOpacity: 1 }];
}

/** The outlines of every square as one path of grid lines. */
export function gridLines(rows: number, cols: number): string {
  const across = Array.from({ length: rows + 1 }, (_, r) => `M0 ${r * CELL}H${cols * CELL}`);
  const down = Array.from({ length: cols + 1 }, (_, c) => `M${c * CELL} 0V${rows * CELL}`);
  return [...across, ...down].join('');
}

const wholeCount = (n: number) => Number.isInteger(n) && n >= 1;

/** Squares of 32 pixels, `rows` by `cols`; nothing unless both are whole and positive. */
export function UnitGridFigure({
  rows,
  cols,
  mode,
}: {
  rows: number;
  cols: number;
  mode: GridMode;
}) {
  if (!wholeCount(rows) || !wholeCount(cols)) return null;
  return (
    <Figure
      viewBox={originBox(cols * CELL, rows * CELL)}
      className="overflow-visible"
      data-testid="unit-grid"
    >
      {gridFills(rows, cols, mode).map((fill, i) => (
        <rect key={i} {...fill} />
      ))}
      <path d={gridLines(rows, cols)} fill="none" stroke={themeColor.ink} strokeWidth={1.5} />
    </Figure>
  );
}
