// A Vite plugin that writes the list of source files the built bundle holds:
// every module of every chunk and the original of every emitted asset (fonts,
// pictures), as paths relative to web/. Style sheets' bare @imports (Tailwind
// inlines them itself, outside the module graph) are listed as their package
// folders. The copyright file is generated from this list.
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import type { Plugin } from 'vite';

const BARE_CSS_IMPORT = /@import\s+['"]([^./'"][^'"]*)['"]/g;

export function bundleModuleList(file: string): Plugin {
  let root = '';
  return {
    name: 'bundle-module-list',
    apply: 'build',
    configResolved(config) {
      root = config.root;
    },
    generateBundle(_options, bundle) {
      const sources = new Set<string>();
      for (const output of Object.values(bundle)) {
        const ids = output.type === 'chunk' ? output.moduleIds : output.originalFileNames;
        for (const id of ids) {
          // Virtual modules (\0-prefixed) and query suffixes are the bundler's own.
          if (id.startsWith('\0')) continue;
          const source = id.replace(/\?.*$/, '');
          sources.add(path.isAbsolute(source) ? path.relative(root, source) : source);
          if (source.endsWith('.css')) {
            for (const [, spec] of readFileSync(source, 'utf8').matchAll(BARE_CSS_IMPORT)) {
              sources.add(`node_modules/${spec}`);
            }
          }
        }
      }
      mkdirSync(path.dirname(file), { recursive: true });
      writeFileSync(file, `${JSON.stringify([...sources].sort(), null, 1)}\n`);
    },
  };
}
