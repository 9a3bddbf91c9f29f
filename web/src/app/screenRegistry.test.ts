// @vitest-environment node
import { existsSync, readdirSync } from 'node:fs';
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

test("each lazy screen's module is named after its component, so the build can list its chunk for fetching ahead", () => {
  for (const screen of Object.values(SCREEN_REGISTRY)) {
    if (!('Component' in screen)) continue;
    const { exportName } = screen.Component;
    expect(exportName).toMatch(/Screen$/);
    expect(existsSync(new URL(`../${screen.folder}/${exportName}.tsx`, import.meta.url))).toBe(
      true,
    );
  }
});
