import type { CSSProperties } from 'react';

export interface ReservedLineProps {
  text: string;
  shown: boolean;
  className?: string;
  style?: CSSProperties;
}

/**
 * A line that comes and goes above or beside keys: its words keep their box
 * while hidden, so no key moves under a finger aimed at it. The status region
 * stays in place, and the words join what a screen reader hears as they show.
 */
export function ReservedLine({ text, shown, className, style }: ReservedLineProps) {
  return (
    <p role="status" className={className} style={style}>
      <span style={shown ? undefined : { visibility: 'hidden' }}>{text}</span>
    </p>
  );
}
