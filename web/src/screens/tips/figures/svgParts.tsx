// What every tips figure shares: a box whose pixel size equals its coordinate
// size, the theme colours, labels, and arrowhead markers with ids of their own.
import { formatNumber, keepDigitGroups } from '../../../lib/digitGroups';
import { themeColor, themeDeepColor } from '../../../styles/themeColors';
import { useId, type CSSProperties, type ReactNode } from 'react';

export const INK = themeColor.ink;
export const VIOLET = themeColor.violet;
export const MINT = themeColor.mint;
export const CORAL = themeColor.coral;
export const SKY = themeColor.sky;
export const PAPER_MUTED = themeColor.paperMuted;
export const WHITE = '#ffffff';
// A label in a hue takes its deep shade, which reads at 4.5:1 on the paper colours.
export const VIOLET_TEXT = themeDeepColor.violet;
export const CORAL_TEXT = themeDeepColor.coral;

export function FigureBox(props: { width: number; height: number; children: ReactNode }) {
  const { width, height } = props;
  return (
    <svg
      viewBox={`0 0 ${width} ${height}`}
      width={width}
      height={height}
      className="h-auto max-w-full"
      aria-hidden="true"
    >
      {props.children}
    </svg>
  );
}

export interface LabelProps {
  x: number;
  y: number;
  size: number;
  color: string;
  weight?: 400 | 700 | 800;
  anchor?: 'start' | 'middle' | 'end';
  transform?: string;
  /** The line the label names, for the label tests. */
  names?: string;
  children: string | number;
}

/** A text whose y is its baseline; its numbers written as the page writes numbers. */
export function Label({ x, y, size, color, weight = 700, anchor = 'middle', ...rest }: LabelProps) {
  return (
    <text
      x={x}
      y={y}
      fontSize={size}
      fontWeight={weight}
      textAnchor={anchor}
      transform={rest.transform}
      data-names={rest.names}
      style={{ fill: color }}
    >
      {typeof rest.children === 'number'
        ? formatNumber(rest.children)
        : keepDigitGroups(rest.children)}
    </text>
  );
}

/** Stroke and fill as styles, so theme variables apply. */
export const paint = (
  stroke: string | null,
  strokeWidth: number,
  fill: string | null = null,
  fillOpacity = 1,
): CSSProperties => ({
  stroke: stroke ?? 'none',
  strokeWidth,
  fill: fill ?? 'none',
  fillOpacity,
});

export interface ArrowHead {
  /** The triangle, in the marker's own coordinates. */
  path: string;
  refX: number;
  refY: number;
}

/** A marker id of this figure alone: a shared id would lend one figure's arrowheads to another. */
export function useMarkerId(): string {
  return `arrow-${useId().replace(/[^A-Za-z0-9_-]/g, '')}`;
}

export function ArrowMarker({ id, head, color }: { id: string; head: ArrowHead; color: string }) {
  return (
    <defs>
      <marker
        id={id}
        markerWidth={8}
        markerHeight={8}
        refX={head.refX}
        refY={head.refY}
        orient="auto"
        markerUnits="userSpaceOnUse"
      >
        <path d={head.path} style={{ fill: color }} />
      </marker>
    </defs>
  );
}
