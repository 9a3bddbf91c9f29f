// @vitest-environment node
import { readdirSync } from 'node:fs';
import { SCREEN_REGISTRY, STARTUP_SCREEN_FOLDERS } from './screenRegistry';

test('every folder under src/screens is a registered screen, and every screen folder exists', () => {
  const folders = readdirSync(new URL('../screens', import.meta.url), { withFileTypes: true })
    .filter((entry) => entry.isDirectory())
    .map((entry) => `screens/${entry.name}`);
  const registered = [
    ...Object.values(SCREEN_REGISTRY).map((screen) => screen.folder),
    ...STARTUP_SCREEN_FOLDERS,
  ].filter((folder) => folder.startsWith('screens/'));
  expect(registered.sort()).toEqual(folders.sort());
});
