/**
 * The text around its first "?", where a blank box is drawn; none when the
 * text has no "?" or the "?" only ends the question.
 */
export function splitAtBlank(text: string): [before: string, after: string] | null {
  const at = text.indexOf('?');
  if (at < 0 || text.slice(at + 1).trim() === '') return null;
  return [text.slice(0, at), text.slice(at + 1)];
}
