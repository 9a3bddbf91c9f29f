import { formatNumber } from '../../../kit/formatNumber';
import { Figure, Label, PointDot, VIOLET } from '../marks';
import { originBox, pointsAttribute } from '../plane';
import { fitPolygon, polygonModel, POLYGON_FIGURE, sideLabelPlaces } from './polygonLayout';

const LABEL_SIZE = 16;

export interface PolygonSidesFigureProps {
  shape: string;
  sideLengths: readonly number[];
  unit: string;
}

/** The polygon with each side's length written outside it; nothing without its lengths. */
export function PolygonSidesFigure({ shape, sideLengths, unit }: PolygonSidesFigureProps) {
  const model = polygonModel(shape, sideLengths);
  if (!model) return null;
  const points = fitPolygon(model);
  const texts = points.map((_, i) => `${formatNumber(sideLengths[i] ?? 0)} ${unit}`);
  const { size } = POLYGON_FIGURE;
  return (
    <Figure viewBox={originBox(size)} data-testid="polygon-figure">
      <polygon
        points={pointsAttribute(points)}
        data-sides={points.map((_, i) => i).join(',')}
        fill={VIOLET}
        fillOpacity={0.15}
        stroke={VIOLET}
        strokeWidth={3}
      />
      {sideLabelPlaces(points, texts, LABEL_SIZE).map((at, i) => (
        <Label key={i} at={at} size={LABEL_SIZE} central names={String(i)}>
          {texts[i]}
        </Label>
      ))}
      {points.map((p, i) => (
        <PointDot key={i} at={p} radius={5} />
      ))}
    </Figure>
  );
}
