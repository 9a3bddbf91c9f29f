import { readCatalogEntry, readText, type CatalogEntry } from '../../lib/catalogFilters';
import { isPlainObject } from '../../stores/records/fieldReaders';

export interface Story extends CatalogEntry {
  /** The text of each page, in reading order. */
  pages: string[];
}

/** A `pages` that is not a list counts as empty; a page without text reads as empty. */
export const readStory = (source: Record<string, unknown>, index: number): Story => ({
  ...readCatalogEntry(source, index),
  pages: Array.isArray(source.pages)
    ? source.pages.map((page) => (isPlainObject(page) ? readText(page.text) : ''))
    : [],
});

/** The pseudo lesson id under which a story's pictures and recordings are stored. */
export const storyAssetIdFor = (id: string | number): string => `story-${id}`;

export const STORY_SPEEDS = [0.75, 1, 1.25, 1.5] as const;

export const STORY_TIMING = {
  minimumPageMs: 10_000,
  charactersPerSecond: 12,
  slackMs: 6_000,
  pauseAfterNarrationMs: 900,
} as const;

/** How long a page stays before it turns by itself; the length counts UTF-16 code units. */
export function storyPageDurationMs(text: string, rate: number): number {
  const { minimumPageMs, charactersPerSecond, slackMs } = STORY_TIMING;
  return Math.max(minimumPageMs, (text.length / charactersPerSecond / rate) * 1000 + slackMs);
}
