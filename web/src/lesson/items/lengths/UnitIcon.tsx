export interface UnitIconProps {
  name: string;
  size: number;
  /** The unit's place in the row: footprints alternate left and right. */
  index: number;
}

/** One non-standard unit of length, drawn on a 44 × 44 box; nothing for another name. */
export function UnitIcon({ name, size, index }: UnitIconProps) {
  const shapes = unitShapes(name, index);
  if (!shapes) return null;
  return (
    <svg width={size} height={size} viewBox="0 0 44 44" data-testid="unit-icon" data-unit={name}>
      {shapes}
    </svg>
  );
}

function unitShapes(name: string, index: number) {
  switch (name) {
    case 'ghim giấy':
      return (
        <g fill="none" stroke="#5C6BC0">
          <rect x={10} y={4} width={16} height={36} rx={8} strokeWidth={3.5} />
          <rect x={16} y={10} width={10} height={24} rx={5} strokeWidth={3} />
        </g>
      );
    case 'gang tay':
      return (
        <g fill="#F2B183" stroke="#C97F4A" strokeWidth={1.2}>
          <rect x={16} y={18} width={12} height={16} rx={5} />
          {[0, 1, 2, 3].map((i) => (
            <rect
              key={i}
              x={8 + 5.5 * i}
              y={i % 2 === 0 ? 6 : 4}
              width={4.5}
              height={18}
              rx={2.2}
            />
          ))}
        </g>
      );
    case 'bước chân':
      return (
        <g fill="#90A4AE" transform={index % 2 === 1 ? 'translate(44 0) scale(-1 1)' : undefined}>
          <ellipse cx={22} cy={28} rx={9} ry={13} />
          {[0, 1, 2, 3, 4].map((i) => (
            <circle key={i} cx={13 + 4.5 * i} cy={10 + 1.5 * Math.abs(i - 2)} r={2.6} />
          ))}
        </g>
      );
    case 'que tính':
      return <rect x={19} y={4} width={6} height={36} rx={3} fill="#EF6C00" />;
    default:
      return null;
  }
}
