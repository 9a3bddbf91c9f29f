// A family on a data home of its own whose desktop tells GTK a double-click
// time, and a hand's double-click through the X server: what the tests of
// presses in the real window share.
import { mkdirSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { appIdentifier } from '../e2e/drivers/host.mjs';
import { storeFile, writeStore } from './storageHome.mjs';
import { familyRecords, storageWindows } from './storageLearner.mjs';

/**
 * Two clicks as close together as a hand's, made by one xdotool process so
 * that a busy machine cannot spread them apart.
 */
export const DOUBLE_CLICK = ['click', '--repeat', 2, '--delay', 80, 1];

/**
 * The storage windows (see storageWindows) of a family of `children` (as
 * familyRecords takes them) in `work`, whose desktop's GTK settings file
 * says `doubleClickMs`; `env` goes to every window too.
 */
export function familyDesktop(work, doubleClickMs, children, env = {}) {
  const appData = path.join(work, 'data', appIdentifier);
  mkdirSync(path.dirname(storeFile(appData)), { recursive: true });
  writeStore(storeFile(appData), familyRecords(children));
  const config = path.join(work, 'config');
  mkdirSync(path.join(config, 'gtk-3.0'), { recursive: true });
  writeFileSync(
    path.join(config, 'gtk-3.0', 'settings.ini'),
    `[Settings]\ngtk-double-click-time=${doubleClickMs}\n`,
  );
  return storageWindows(work, appData, { XDG_CONFIG_HOME: config, ...env });
}
