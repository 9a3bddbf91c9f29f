import type { RodPatternKind } from './rodStyles';

export interface RodPatternProps {
  pattern: RodPatternKind;
  x: number;
  width: number;
  color: string;
}

const count = (width: number, step: number) => Math.max(1, Math.floor(width / step));
const range = (n: number) => Array.from({ length: n }, (_, i) => i);

/** Stripes, ticks, a twist, teeth, a spine or dots drawn over a rod's body. */
export function RodPattern({ pattern, x, width, color }: RodPatternProps) {
  if (!(width > 0)) return null;
  switch (pattern) {
    case 'stripes':
      return (
        <g fill={color} opacity={0.55}>
          {range(count(width, 10))
            .filter((i) => i % 2 === 0)
            .map((i) => (
              <rect key={i} x={x + 10 * i} y={0} width={10} height={56} />
            ))}
        </g>
      );
    case 'ticks':
      return (
        <g stroke={color} strokeWidth={2}>
          {range(count(width, 14) + 1).map((i) => (
            <line key={i} x1={x + 14 * i} y1={10.08} x2={x + 14 * i} y2={28} />
          ))}
        </g>
      );
    case 'twist':
      return (
        <g stroke={color} strokeWidth={2.5} opacity={0.5}>
          {range(count(width, 12)).map((i) => (
            <line key={i} x1={x + 12 * i} y1={8.4} x2={x + 12 * i + 7.2} y2={47.6} />
          ))}
        </g>
      );
    case 'teeth':
      return (
        <g fill={color}>
          {range(count(width, 6)).map((i) => (
            <rect key={i} x={x + 6 * i} y={33.6} width={2.2} height={22.4} />
          ))}
        </g>
      );
    case 'spine':
      return (
        <line
          x1={x + width / 2}
          y1={4}
          x2={x + width / 2}
          y2={52}
          stroke={color}
          strokeWidth={3}
          opacity={0.4}
        />
      );
    case 'dots':
      return (
        <g fill={color} opacity={0.5}>
          {range(count(width, 16)).map((i) => (
            <circle key={i} cx={x + 16 * i + 8} cy={28} r={3} />
          ))}
        </g>
      );
    default:
      return null;
  }
}
