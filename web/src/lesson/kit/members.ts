// Members of an item as the renderers read them; the documents are taken on
// trust, but a member of another kind never reaches the screen as "NaN".

/** A text member; anything else reads as "". */
export function textOf(value: unknown): string {
  return typeof value === 'string' ? value : '';
}

/** The texts of a list member, other elements skipped. */
export function textsOf(value: unknown): string[] {
  return Array.isArray(value) ? value.filter((v): v is string => typeof v === 'string') : [];
}
