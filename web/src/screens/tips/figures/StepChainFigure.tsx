import {
  ArrowMarker,
  CORAL,
  FigureBox,
  INK,
  Label,
  MINT,
  paint,
  useMarkerId,
  WHITE,
} from './svgParts';

const STEP = { height: 46, gap: 22 };
const HEAD = { path: 'M 0 0 L 8 4 L 0 8 Z', refX: 4, refY: 6 };

/** Boxes stacked downwards, joined by arrows; the last one, the goal, in mint. */
export function StepChainFigure({ steps }: { steps: string[] }) {
  const markerId = useMarkerId();
  const n = steps.length;
  const top = (i: number) => 10 + (STEP.height + STEP.gap) * i;
  return (
    <FigureBox width={280} height={n * STEP.height + (n - 1) * STEP.gap + 20}>
      <ArrowMarker id={markerId} head={HEAD} color={CORAL} />
      {steps.map((step, i) => {
        const last = i === n - 1;
        return (
          <g key={i}>
            <rect
              x={10}
              y={top(i)}
              width={260}
              height={STEP.height}
              rx={12}
              style={last ? paint(MINT, 2.5, MINT, 0.25) : paint(INK, 2.5, WHITE)}
            />
            <Label x={140} y={top(i) + 28} size={14} color={INK}>
              {step}
            </Label>
            {!last && (
              <line
                x1={140}
                y1={top(i) + STEP.height}
                x2={140}
                y2={top(i) + STEP.height + STEP.gap}
                style={paint(CORAL, 2.5)}
                markerEnd={`url(#${markerId})`}
              />
            )}
          </g>
        );
      })}
    </FigureBox>
  );
}
