export interface IsoBoxFigureProps {
  color: string | undefined;
  stretch: number;
}

/** A box seen from above at an angle: a cube with stretch 0, a taller cuboid otherwise. */
export function IsoBoxFigure({ color, stretch }: IsoBoxFigureProps) {
  const h = 100 + stretch;
  const r = 75 + stretch;
  return (
    <svg viewBox={`0 0 100 ${h}`} width={90} height={(h / 100) * 90} fill={color}>
      <polygon points="50,0 95,25 50,50 5,25" />
      <polygon points={`5,25 50,50 50,${h} 5,${r}`} opacity={0.7} />
      <polygon points={`95,25 50,50 50,${h} 95,${r}`} opacity={0.48} />
    </svg>
  );
}
