const CELL = 32;

export type GridMode = 'area' | 'perimeter' | string;

/** How a square is filled: every one for an area, the border ones for a perimeter. */
export function gridCellFill(r: number, c: number, rows: number, cols: number, mode: GridMode) {
  if (mode === 'area') return { fill: 'var(--color-sky)', fillOpacity: 0.5 };
  const border = r === 0 || c === 0 || r === rows - 1 || c === cols - 1;
  if (mode === 'perimeter' && border) return { fill: 'var(--color-sky)', fillOpacity: 0.7 };
  return { fill: 'white', fillOpacity: 1 };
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
  const squares = [];
  for (let r = 0; r < rows; r++) {
    for (let c = 0; c < cols; c++) {
      squares.push(
        <rect
          key={`${r}-${c}`}
          x={c * CELL}
          y={r * CELL}
          width={CELL}
          height={CELL}
          stroke="var(--color-ink)"
          strokeWidth={1.5}
          {...gridCellFill(r, c, rows, cols, mode)}
        />,
      );
    }
  }
  return (
    <svg
      viewBox={`0 0 ${cols * CELL} ${rows * CELL}`}
      width={cols * CELL}
      height={rows * CELL}
      className="shrink-0 overflow-visible"
      data-testid="unit-grid"
    >
      {squares}
    </svg>
  );
}
