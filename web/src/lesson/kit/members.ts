// Members of an item as the renderers read them; the documents are taken on
// trust, but a member of another kind never reaches the screen as "NaN".

/** A text member; anything else reads as "". */
export function textOf(value: unknown): string {
  return typeof value === 'string' ? value : '';
}

/** A number member that can be drawn or shown; anything else reads as null. */
export function finiteOf(value: unknown): number | null {
  return typeof value === 'number' && Number.isFinite(value) ? value : null;
}

/** The texts of a list member, other elements skipped. */
export function textsOf(value: unknown): string[] {
  return Array.isArray(value) ? value.filter((v): v is string => typeof v === 'string') : [];
}

/** The drawable numbers of a list member, other elements skipped. */
export function numbersOf(value: unknown): number[] {
  return Array.isArray(value)
    ? value.filter((v): v is number => typeof v === 'number' && Number.isFinite(v))
    : [];
}
