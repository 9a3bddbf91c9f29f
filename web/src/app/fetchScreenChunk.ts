// Fetching a screen's code ahead of its opening without running it: a module
// run builds its functions and data in the web process, which home keeps no
// use for (several MB for all the screens). The build lists each screen
// chunk's file in the page file (scripts/screenChunkList.ts); the module the
// screen's opening then imports is the one already fetched.

/** The id of the page file's JSON block: chunk name → file. */
export const SCREEN_CHUNK_LIST_ID = 'screen-chunks';

function chunkFiles(): Record<string, string | undefined> {
  return JSON.parse(document.getElementById(SCREEN_CHUNK_LIST_ID)?.textContent ?? '{}');
}

/**
 * Fetches the chunk named `name` (its module's and its component's name) into
 * the page's module map; where the page file lists no such chunk (tests, the
 * development server), runs `load` instead.
 */
export function fetchScreenChunk(name: string, load: () => Promise<unknown>): Promise<unknown> {
  const file = chunkFiles()[name];
  if (!file) return load();
  return new Promise<void>((resolve, reject) => {
    const link = document.createElement('link');
    link.rel = 'modulepreload';
    link.href = file;
    link.onload = () => resolve();
    link.onerror = () => reject(new Error(`${file} was not fetched`));
    document.head.append(link);
  });
}
