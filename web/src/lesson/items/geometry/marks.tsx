// The marks the geometry figures share: points, labels, right angles, parallels.
import { themeColor } from '../../../styles/themeColors';
import type { ReactNode, SVGProps } from 'react';
import { viewBoxOf, type Box, type Point } from './plane';

export const INK = themeColor.ink;
export const SUN = themeColor.sun;
export const VIOLET = themeColor.violet;

/** Violet rays from `from` to each end. */
export function Rays({
  from,
  ends,
  width,
  round = false,
}: {
  from: Point;
  ends: readonly Point[];
  width: number;
  round?: boolean;
}) {
  return ends.map((end, i) => (
    <line
      key={i}
      x1={from.x}
      y1={from.y}
      x2={end.x}
      y2={end.y}
      stroke={VIOLET}
      strokeWidth={width}
      strokeLinecap={round ? 'round' : undefined}
    />
  ));
}

/** A labelled point: a sun-coloured dot with an ink outline. */
export function PointDot({ at, radius = 6 }: { at: Point; radius?: number }) {
  return <circle cx={at.x} cy={at.y} r={radius} fill={SUN} stroke={INK} strokeWidth={2} />;
}

export interface LabelProps {
  at: Point;
  size?: number;
  anchor?: 'start' | 'middle' | 'end';
  /** Centred on `at` vertically too, instead of standing on it. */
  central?: boolean;
  color?: string;
  /** The line the label names, for the label tests. */
  names?: string;
  children: ReactNode;
}

export function Label({
  at,
  size = 17,
  anchor = 'middle',
  central = false,
  color = INK,
  names,
  children,
}: LabelProps) {
  return (
    <text
      x={at.x}
      y={at.y}
      data-names={names}
      fontSize={size}
      fontWeight="bold"
      fill={color}
      textAnchor={anchor}
      dominantBaseline={central ? 'central' : undefined}
    >
      {children}
    </text>
  );
}

/** An unfilled 16 × 16 square whose top-left corner is `corner`. */
export function RightAngleMark({ corner, color = INK }: { corner: Point; color?: string }) {
  return (
    <rect
      x={corner.x}
      y={corner.y}
      width={16}
      height={16}
      fill="none"
      stroke={color}
      strokeWidth={2}
    />
  );
}

/** A chevron pointing right along a line, marking it parallel to another. */
export function ParallelMark({ tip, color }: { tip: Point; color: string }) {
  return (
    <polyline
      points={`${tip.x - 8},${tip.y - 8} ${tip.x},${tip.y} ${tip.x - 8},${tip.y + 8}`}
      fill="none"
      stroke={color}
      strokeWidth={3}
      strokeLinecap="round"
      strokeLinejoin="round"
    />
  );
}

export interface FigureProps extends Omit<SVGProps<SVGSVGElement>, 'viewBox' | 'width' | 'height'> {
  viewBox: Box;
  /** Pixels; one a unit of `viewBox` when left out. */
  width?: number;
  height?: number;
}

/** An SVG drawing of `viewBox`, shown `width` × `height` pixels; it never shrinks. */
export function Figure({
  viewBox,
  width = viewBox.width,
  height = viewBox.height,
  className,
  ...rest
}: FigureProps) {
  return (
    <svg
      viewBox={viewBoxOf(viewBox)}
      width={width}
      height={height}
      className={className ? `shrink-0 ${className}` : 'shrink-0'}
      {...rest}
    />
  );
}
