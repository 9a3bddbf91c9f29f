// Content catalogs (shop, tips, stories, ...) are fetched past any cache, and
// one that cannot be fetched or is not a JSON array counts as empty.
import { systemClock, type Clock } from '../lib/clock';

export const freshUrl = (url: string, clock: Clock = systemClock): string =>
  `${url}?v=${clock.now()}`;

export async function fetchJsonCatalog<T = unknown>(
  url: string,
  clock: Clock = systemClock,
): Promise<T[]> {
  try {
    const response = await fetch(freshUrl(url, clock));
    if (!response.ok) return [];
    const body: unknown = await response.json();
    return Array.isArray(body) ? (body as T[]) : [];
  } catch {
    return [];
  }
}
