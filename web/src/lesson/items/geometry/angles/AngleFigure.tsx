import { Figure, INK, Label, PointDot, Rays } from '../marks';
import { ANGLE_FIGURE, angleFigureLayout, type AngleLabels } from './angleLayout';

export interface AngleFigureProps {
  labels: AngleLabels;
  /** The measure to draw and show; null draws the fixed opening without one. */
  angleDeg: number | null;
}

/** One angle: two rays from a labelled vertex, the arc between them and maybe its measure. */
export function AngleFigure({ labels, angleDeg }: AngleFigureProps) {
  const layout = angleFigureLayout(angleDeg, labels);
  const { vertex } = ANGLE_FIGURE;
  return (
    <Figure viewBox={layout.viewBox} width={layout.width} height={layout.height}>
      <Rays from={vertex} ends={[layout.p1, layout.p2]} width={3} />
      <path d={layout.arc} fill="none" stroke={INK} strokeWidth={2} />
      {layout.degree && (
        <Label at={layout.degree} size={ANGLE_FIGURE.degreeSize} central>
          {`${layout.opening}°`}
        </Label>
      )}
      <PointDot at={vertex} />
      <Label at={layout.vertexLabel}>{labels.vertex}</Label>
      <PointDot at={layout.p1} />
      <Label at={layout.firstLabel}>{labels.first}</Label>
      <PointDot at={layout.p2} />
      <Label at={layout.secondLabel}>{labels.second}</Label>
    </Figure>
  );
}
