import { Figure, INK, Label, PointDot, VIOLET } from '../marks';
import { originBox, pointAt } from '../plane';

const CENTRE = { x: 110, y: 116 };
const RADIUS = 78;
const LABEL_DISTANCE = 94;
const RADIUS_ANGLE = 55;

export interface CircleLabelFigureProps {
  centerLabel: string;
  diameterPoints?: readonly [string, string] | null;
  radiusPoint?: string | null;
}

/** A circle with its labelled centre, and a diameter and a radius when asked for. */
export function CircleLabelFigure({
  centerLabel,
  diameterPoints,
  radiusPoint,
}: CircleLabelFigureProps) {
  const ends = diameterPoints ? ([180, 0] as const) : [];
  return (
    <Figure viewBox={originBox(220)} data-testid="circle-figure">
      <circle cx={CENTRE.x} cy={CENTRE.y} r={RADIUS} fill="none" stroke={INK} strokeWidth={3} />
      {diameterPoints && (
        <Line from={pointAt(CENTRE, RADIUS, 180)} to={pointAt(CENTRE, RADIUS, 0)} />
      )}
      {radiusPoint && <Line from={CENTRE} to={pointAt(CENTRE, RADIUS, RADIUS_ANGLE)} />}
      <PointDot at={CENTRE} />
      <Label at={{ x: 96, y: 138 }} central>
        {centerLabel}
      </Label>
      {ends.map((deg, i) => (
        <g key={deg}>
          <PointDot at={pointAt(CENTRE, RADIUS, deg)} />
          <Label at={pointAt(CENTRE, LABEL_DISTANCE, deg)} central>
            {diameterPoints?.[i]}
          </Label>
        </g>
      ))}
      {radiusPoint && (
        <>
          <PointDot at={pointAt(CENTRE, RADIUS, RADIUS_ANGLE)} />
          <Label at={pointAt(CENTRE, LABEL_DISTANCE, RADIUS_ANGLE)} central>
            {radiusPoint}
          </Label>
        </>
      )}
    </Figure>
  );
}

function Line({ from, to }: { from: { x: number; y: number }; to: { x: number; y: number } }) {
  return <line x1={from.x} y1={from.y} x2={to.x} y2={to.y} stroke={VIOLET} strokeWidth={3} />;
}
