import type { ReactNode } from 'react';

// "**bold**" and "*italic*" runs; everything else is plain text.
const RUN = /(\*\*[^*]+\*\*|\*[^*]+\*)/;

/** The about text as React nodes: bold, italic and plain pieces, in order. Never HTML. */
export function renderAboutMarkup(text: string): ReactNode[] {
  return text
    .split(RUN)
    .map((piece, index) => {
      // split() puts the captured runs at the odd places.
      if (index % 2 === 0) return piece;
      if (piece.startsWith('**')) return <strong key={index}>{piece.slice(2, -2)}</strong>;
      return <em key={index}>{piece.slice(1, -1)}</em>;
    })
    .filter((piece) => piece !== '');
}
