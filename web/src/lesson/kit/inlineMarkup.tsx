import type { ReactNode } from 'react';
import { keepDigitGroups } from '../../lib/digitGroups';
import { StackedFraction } from './StackedFraction';

// Bold marks "**…**" and fraction marks "{{n/d}}" or "{{w n/d}}" in lesson texts.
const MARK = /(\*\*[^*]+\*\*|\{\{[^{}]+\/[^{}]+\}\})/;
const SIGNED_INTEGER = /^-?\d+$/;

/** A stacked fraction, its long numbers grouped. */
function groupedFraction(key: number, n: string, d: string, whole?: string): ReactNode {
  return (
    <StackedFraction
      key={key}
      whole={whole === undefined ? undefined : keepDigitGroups(whole)}
      n={keepDigitGroups(n)}
      d={keepDigitGroups(d)}
    />
  );
}

function fractionMark(inside: string, key: number): ReactNode {
  const space = inside.indexOf(' ');
  const whole = space >= 0 ? inside.slice(0, space).trim() : undefined;
  const fraction = space >= 0 ? inside.slice(space + 1).trim() : inside;
  const [n = '', d = ''] = fraction.split('/');
  const drawable =
    (whole === undefined || SIGNED_INTEGER.test(whole)) && n && d && !fraction.includes(' ');
  return drawable ? groupedFraction(key, n, d, whole) : keepDigitGroups(inside);
}

/** Bold and fraction marks drawn, long numbers grouped. */
export function renderInlineMarkup(text: string): ReactNode[] {
  return text
    .split(MARK)
    .filter((piece) => piece !== '')
    .map((piece, key) => {
      if (piece.length >= 4 && piece.startsWith('**') && piece.endsWith('**')) {
        return <strong key={key}>{keepDigitGroups(piece.slice(2, -2))}</strong>;
      }
      if (piece.startsWith('{{') && piece.endsWith('}}')) {
        return fractionMark(piece.slice(2, -2), key);
      }
      return keepDigitGroups(piece);
    });
}

/** Length of a text as shown, fraction braces left out; used to size text. */
export function markupLength(text: string): number {
  return text.replaceAll('{{', '').replaceAll('}}', '').length;
}

const WRITTEN_FRACTION = /(\d+\s+\d+\/\d+|\d+\/\d+)/;
const MIXED = /^(\d+)\s+(\d+)\/(\d+)$/;
const SIMPLE = /^(\d+)\/(\d+)$/;

/** Fractions written with a slash ("3/4", "1 2/5") drawn stacked. */
export function renderInlineFractions(text: string): ReactNode[] {
  return text
    .split(WRITTEN_FRACTION)
    .filter((piece) => piece !== '')
    .map((piece, key) => {
      const mixed = MIXED.exec(piece);
      if (mixed) return groupedFraction(key, mixed[2]!, mixed[3]!, mixed[1]);
      const simple = SIMPLE.exec(piece);
      if (simple) return groupedFraction(key, simple[1]!, simple[2]!);
      return keepDigitGroups(piece);
    });
}
