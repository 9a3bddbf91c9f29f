import { wrapWords } from '../../../lib/wrapWords';
import type { RuleRow } from './meoFigure';
import { FigureBox, INK, Label, PAPER_MUTED, paint, VIOLET, WHITE } from './svgParts';

const WIDTH = 300;
const DETAIL_WIDTH = 38;

/** Rows of a rule with its explanation, in alternating bands. */
export function RuleTableFigure({ rows }: { rows: RuleRow[] }) {
  let top = 0;
  const placed = rows.map((row) => {
    const lines = wrapWords(row.detail, DETAIL_WIDTH);
    const at = { ...row, lines, top, height: 34 + 16 * lines.length };
    top += at.height;
    return at;
  });
  return (
    <FigureBox width={WIDTH} height={top}>
      {placed.map((row, i) => (
        <g key={i}>
          <rect
            x={0}
            y={row.top}
            width={WIDTH}
            height={row.height}
            style={paint(null, 0, i % 2 === 0 ? PAPER_MUTED : WHITE)}
          />
          <Label x={12} y={row.top + 18} size={14} weight={800} color={VIOLET} anchor="start">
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
