import { formatNumber } from '../../../lib/digitGroups';
import { BOX, placeRect } from './rectGeometry';
import { FigureBox, INK, Label, MINT, paint } from './svgParts';

export interface RectAreaFigureProps {
  width: number;
  height: number;
  unit: string;
  showGrid: boolean;
}

/** A rectangle, filled or covered in unit squares, with its area written out. */
export function RectAreaFigure({ width, height, unit, showGrid }: RectAreaFigureProps) {
  const { k, x0, y0, w, h } = placeRect(width, height);
  const squares = showGrid
    ? Array.from({ length: width * height }, (_, i) => ({
        row: Math.floor(i / width),
        column: i % width,
      }))
    : [];
  return (
    <FigureBox width={BOX} height={BOX}>
      <rect
        x={x0}
        y={y0}
        width={w}
        height={h}
        style={showGrid ? paint(INK, 3) : paint(INK, 3, MINT, 0.3)}
      />
      {squares.map(({ row, column }) => (
        <rect
          key={`${row}-${column}`}
          x={x0 + column * k}
          y={y0 + row * k}
          width={k}
          height={k}
          style={paint(MINT, 1, MINT, 0.2)}
        />
      ))}
      <Label x={BOX / 2} y={y0 + h + 26} size={14} color={INK}>
        {`${formatNumber(width)} × ${formatNumber(height)} = ${formatNumber(width * height)} ${unit} vuông`}
      </Label>
    </FigureBox>
  );
}
