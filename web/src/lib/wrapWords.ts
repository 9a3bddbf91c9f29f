/**
 * Greedy word wrap at spaces: a line grows while it fits `width` UTF-16 code
 * units; a longer word stands alone, unbroken. An empty text gives no line.
 */
export function wrapWords(text: string, width: number): string[] {
  const lines: string[] = [];
  let current = '';
  for (const word of text.split(' ')) {
    const trial = current === '' ? word : `${current} ${word}`;
    if (trial.length > width && current !== '') {
      lines.push(current);
      current = word;
    } else {
      current = trial;
    }
  }
  if (current !== '') lines.push(current);
  return lines;
}
