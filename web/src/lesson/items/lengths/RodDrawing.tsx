import { RodCap } from './RodCap';
import { RodPattern } from './RodPattern';
import { ROD_HEIGHT, ROD_STYLES, rodBody, rodGradientId } from './rodStyles';

export interface RodDrawingProps {
  name: string;
  width: number;
}

/** The object as a rod `width` pixels long; nothing for an unknown object or no length. */
export function RodDrawing({ name, width }: RodDrawingProps) {
  const style = ROD_STYLES.get(name);
  if (!style || !(width > 0) || !Number.isFinite(width)) return null;
  const gradientId = rodGradientId(name);
  const body = rodBody(style, width);
  const capColour = style.capColour ?? style.gradient[1];
  return (
    <svg
      width={width}
      height={ROD_HEIGHT}
      viewBox={`0 0 ${width} ${ROD_HEIGHT}`}
      data-testid="rod"
      className="overflow-visible"
    >
      <defs>
        <linearGradient id={gradientId} x1="0" y1="0" x2="1" y2="0">
          <stop offset="0" stopColor={style.gradient[0]} />
          <stop offset="1" stopColor={style.gradient[1]} />
        </linearGradient>
      </defs>
      <rect
        data-testid="rod-body"
        x={body.x}
        y={11.2}
        width={body.width}
        height={33.6}
        rx={15.68}
        fill={`url(#${gradientId})`}
      />
      {style.pattern && style.pattern !== 'plain' && (
        <RodPattern
          pattern={style.pattern}
          x={body.x}
          width={body.width}
          color={style.patternColour ?? '#FFFFFF'}
        />
      )}
      <RodCap kind={style.leftCap} color={capColour} />
      <g transform={`translate(${width} 0) scale(-1 1)`} data-testid="right-cap">
        <RodCap kind={style.rightCap} color={capColour} />
      </g>
    </svg>
  );
}
