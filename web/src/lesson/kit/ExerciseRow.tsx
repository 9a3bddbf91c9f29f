import type { ReactNode } from 'react';

/** The numbers of an exercise in a row: large bold figures of equal width. */
export function ExerciseRow({ children, testId }: { children: ReactNode; testId?: string }) {
  return (
    <div
      className="flex flex-wrap items-center justify-center gap-4 text-3xl font-bold tabular-nums"
      data-testid={testId}
    >
      {children}
    </div>
  );
}

/** A joining sign or word between the numbers, faint but readable; smaller when a word. */
export function Faint({ children, word = false }: { children: ReactNode; word?: boolean }) {
  return <span className={`opacity-60 ${word ? 'text-2xl' : ''}`}>{children}</span>;
}

/** Two numbers side by side with what joins them: "6 : 8", "1 và 8". */
export function NumberPair(props: {
  left: ReactNode;
  joiner: string;
  right: ReactNode;
  word?: boolean;
}) {
  return (
    <ExerciseRow>
      <span>{props.left}</span>
      <Faint word={props.word}>{props.joiner}</Faint>
      <span>{props.right}</span>
    </ExerciseRow>
  );
}
