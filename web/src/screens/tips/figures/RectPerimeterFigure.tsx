import { formatNumber } from '../../../lib/digitGroups';
import { placeRect, BOX } from './rectGeometry';
import { CORAL, FigureBox, INK, Label, paint, VIOLET, WHITE } from './svgParts';

export interface RectPerimeterFigureProps {
  width: number;
  height: number;
  unit: string;
  animate: boolean;
}

/** A rectangle with its two sides labelled; a dot may run around it, one lap every 3 s. */
export function RectPerimeterFigure({ width, height, unit, animate }: RectPerimeterFigureProps) {
  const { x0, y0, w, h } = placeRect(width, height);
  const lap = `M ${x0} ${y0} H ${x0 + w} V ${y0 + h} H ${x0} Z`;
  const side = { x: x0 - 12, y: y0 + h / 2 };
  return (
    <FigureBox width={BOX} height={BOX}>
      <rect x={x0} y={y0} width={w} height={h} style={paint(INK, 3, VIOLET, 0.08)} />
      {animate && (
        <circle r={8} style={paint(WHITE, 2, CORAL)} data-testid="perimeter-dot">
          <animateMotion dur="3s" repeatCount="indefinite" path={lap} />
        </circle>
      )}
      <Label x={BOX / 2} y={y0 + h + 26} size={14} color={INK}>
        {`${formatNumber(width)} ${unit}`}
      </Label>
      <Label
        x={side.x}
        y={side.y}
        size={14}
        color={INK}
        transform={`rotate(-90 ${side.x} ${side.y})`}
      >
        {`${formatNumber(height)} ${unit}`}
      </Label>
    </FigureBox>
  );
}
