import { wrapWords } from '../../../lib/wrapWords';
import type { RuleRow } from './meoFigure';
import { FigureBox, INK, Label, paint, PAPER_MUTED, VIOLET_TEXT, WHITE } from './svgParts';

const WIDTH = 300;
const DETAIL_WIDTH = 38;

/** Each row with its wrapped detail lines, its top and its height, stacked from 0. */
function stackRows(rows: readonly RuleRow[]) {
  const placed = [];
  let top = 0;
  for (const row of rows) {
    const lines = wrapWords(row.detail, DETAIL_WIDTH);
    const height = 34 + 16 * lines.length;
    placed.push({ ...row, lines, top, height });
    top += height;
  }
  return { placed, height: top };
}

/** Rows of a rule with its explanation, in alternating bands. */
export function RuleTableFigure({ rows }: { rows: RuleRow[] }) {
  const { placed, height } = stackRows(rows);
  return (
    <FigureBox width={WIDTH} height={height}>
      {placed.map((row, i) => (
        <g key={i}>
          <rect
            x={0}
            y={row.top}
            width={WIDTH}
            height={row.height}
            style={paint(null, 0, i % 2 === 0 ? PAPER_MUTED : WHITE)}
          />
          <Label x={12} y={row.top + 18} size={14} weight={800} color={VIOLET_TEXT} anchor="start">
            {row.label}
          </Label>
          {row.lines.map((line, j) => (
            <Label
              key={j}
              x={12}
              y={row.top + 36 + 16 * j}
              size={13}
              weight={400}
              color={INK}
              anchor="start"
            >
              {line}
            </Label>
          ))}
        </g>
      ))}
    </FigureBox>
  );
}
