// Pieces of the Vietnamese sentences the notices and banners build.

export const capitalized = (text: string): string => text.charAt(0).toUpperCase() + text.slice(1);

/** A name that opens a sentence, put inside one. */
export const uncapitalized = (text: string): string => text.charAt(0).toLowerCase() + text.slice(1);

/** "a", "a và b", "a, b và c". */
export function joined(parts: readonly string[]): string {
  const last = parts.at(-1) ?? '';
  return parts.length < 2 ? last : `${parts.slice(0, -1).join(', ')} và ${last}`;
}
