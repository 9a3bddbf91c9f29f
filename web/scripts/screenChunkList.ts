// A Vite plugin that lists, in the page file, the file each screen's chunk was
// written to: a JSON block `{"LessonScreen": "./assets/LessonScreen-….js", …}`
// under the id "screen-chunks", keyed by chunk name (a screen's module is named
// after the component it exports). The page fetches those files ahead without
// running them (src/app/fetchScreenChunk.ts); the chunks' hashed names are only
// known once the bundle is written, hence the page file.
import type { Plugin } from 'vite';

import { SCREEN_CHUNK_LIST_ID } from '../src/app/fetchScreenChunk.ts';

export function screenChunkList(): Plugin {
  return {
    name: 'screen-chunk-list',
    apply: 'build',
    transformIndexHtml: {
      order: 'post',
      handler(_html, { bundle }) {
        const files = Object.fromEntries(
          Object.values(bundle ?? {}).flatMap((output) =>
            output.type === 'chunk' && output.isDynamicEntry && output.name.endsWith('Screen')
              ? [[output.name, `./${output.fileName}`]]
              : [],
          ),
        );
        return [
          {
            tag: 'script',
            attrs: { type: 'application/json', id: SCREEN_CHUNK_LIST_ID },
            // "<" never appears in a file name; escaped all the same, the block cannot end early.
            children: JSON.stringify(files).replaceAll('<', '\\u003c'),
            injectTo: 'head',
          },
        ];
      },
    },
  };
}
