import { groupLongNumbers } from '../../kit/formatNumber';

export interface SignPromptLayout {
  left: string;
  right: string;
  direction: 'row' | 'column';
  /** Font size class of the two sides. */
  textClass: string;
}

/** The two sides of "a … b" and how large they can be drawn. */
export function signPromptLayout(prompt: string): SignPromptLayout {
  const [left = '', right = ''] = prompt.split(/…|\.\.\./).map((s) => groupLongNumbers(s.trim()));
  const n = left.length + right.length;
  if (n <= 26) {
    const textClass = n <= 12 ? 'text-4xl' : n <= 19 ? 'text-3xl' : 'text-2xl';
    return { left, right, direction: 'row', textClass };
  }
  const longer = Math.max(left.length, right.length);
  return { left, right, direction: 'column', textClass: longer <= 16 ? 'text-3xl' : 'text-2xl' };
}
