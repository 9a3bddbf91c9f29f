import type { CSSProperties, ReactNode } from 'react';

export interface CardProps {
  title?: string;
  style?: CSSProperties;
  children: ReactNode;
}

/** One white card of the parents' dashboard. */
export function Card({ title, style, children }: CardProps) {
  return (
    <section className="flex flex-col gap-3 rounded-3xl bg-white p-6 shadow" style={style}>
      {title && <h2 className="text-xl font-bold">{title}</h2>}
      {children}
    </section>
  );
}
