import type { ReactNode } from 'react';
import { BackButton } from './BackButton';

export interface ScreenPageProps {
  title: string;
  onBack: () => void;
  children: ReactNode;
}

/** A full-height page with the back button and a violet heading. */
export function ScreenPage({ title, onBack, children }: ScreenPageProps) {
  return (
    <main className="flex min-h-screen-area flex-col gap-6 p-8 bg-paper-muted">
      <BackButton onClick={onBack} />
      <h1 className="text-3xl font-bold text-violet">{title}</h1>
      {children}
    </main>
  );
}
