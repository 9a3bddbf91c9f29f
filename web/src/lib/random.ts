// A source of uniform draws in [0, 1); injected so tests can script it.
export type Random = () => number;

export const systemRandom: Random = () => Math.random();

/** A uniform integer in [a, b], both ends included. */
export function randomInt(a: number, b: number, random: Random = systemRandom): number {
  return a + Math.floor(random() * (b - a + 1));
}

/** A shuffled copy (Fisher–Yates). */
export function shuffle<T>(list: readonly T[], random: Random = systemRandom): T[] {
  const copy = [...list];
  for (let i = copy.length - 1; i > 0; i -= 1) {
    const j = Math.floor(random() * (i + 1));
    [copy[i], copy[j]] = [copy[j] as T, copy[i] as T];
  }
  return copy;
}
