// The copies of the learner's store as the storage tests handle them: named
// by another clock, planted beside the family's own, and the start that
// goes on to home and reads back what the page stored.
import { existsSync, readFileSync, renameSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { storedTexts } from './storageHome.mjs';
import { copiesIn, copyLabel, recordsIn, seededRecords } from './storageLearner.mjs';

/** The folder of the copies under `appData`. */
export const copiesFolder = (appData) => path.join(appData, 'learner-backups');

/** A copy's name: `storage-<sequence, six digits at least>-<UTC time>.sqlite`. */
export const copyName = (sequence, ms) =>
  `storage-${String(sequence).padStart(6, '0')}-${new Date(ms).toISOString().replaceAll(':', '-')}.sqlite`;

/**
 * Renames every copy under `appData` as a clock `byMs` later (earlier, when
 * negative) would have named it: the host reads a copy's time from its name.
 * The copies' record and pins name them so too, as that clock's starts wrote
 * them: a pin naming a copy no longer there would keep nothing.
 */
export function redateCopies(appData, byMs) {
  const folder = copiesFolder(appData);
  const renamed = copiesIn(folder).map((name) => {
    const { sequence, takenAtMs } = copyLabel(name);
    const later = copyName(sequence, takenAtMs + byMs);
    renameSync(path.join(folder, name), path.join(folder, later));
    return [name, later];
  });
  for (const file of ['copy-series.json', 'kept-copies.json'].map((name) =>
    path.join(folder, name),
  )) {
    if (!existsSync(file)) continue;
    const text = renamed.reduce(
      (named, [name, later]) => named.replaceAll(name, later),
      readFileSync(file, 'utf8'),
    );
    writeFileSync(file, text);
  }
}

/**
 * The sequence of the newest copy the data home under `appData` recorded as
 * its own; with no record, every copy counts as its own.
 */
function seriesEnd(appData) {
  const file = path.join(copiesFolder(appData), 'copy-series.json');
  return existsSync(file) ? JSON.parse(readFileSync(file, 'utf8')).sequence : Infinity;
}

/**
 * The newest copy the data home's own starts took (by their order, whatever
 * the names' times) whose text of `key` is a record's JSON: its name and time.
 */
export function newestHolding(appData, key) {
  const folder = copiesFolder(appData);
  const end = seriesEnd(appData);
  const name = copiesIn(folder)
    .filter((n) => copyLabel(n).sequence <= end)
    .reverse()
    .find((n) => {
      try {
        return JSON.parse(recordsIn(path.join(folder, n))[key] ?? 'null')?.state !== undefined;
      } catch {
        return false;
      }
    });
  return name && { name, takenAtMs: copyLabel(name).takenAtMs };
}

/**
 * A start that goes on with the active child to home (`before`, a script,
 * run first), then answers what the notice over home says (null when it
 * shows none), the save banner's text (null when none shows within
 * `bannerMs`), and every stored record.
 */
export const startScenario = (windows, name, before = '', bannerMs = 0) =>
  windows.scenario(
    name,
    `${before}
const home = () => document.querySelector('[data-lesson-id]');
const picker = await within(60000, () => home() || document.querySelector('main button[aria-current=true]'));
if (!home()) picker.click();
if (!(await within(60000, home))) return 'no home';
const box = await within(2000, storageNotice);
const told = box && [...box.querySelectorAll('p')].map((p) => p.innerText.trim());
return JSON.stringify({ told, banner: await within(${bannerMs}, saveFaultBanner), records: Object.fromEntries(Object.keys(localStorage).map((k) => [k, localStorage.getItem(k)])) });`,
  );

/** Runs that start in a window of the data home `{ windows }`; answers the scenario's answer. */
export const startToHome = async ({ windows }, name, before, bannerMs) =>
  (await windows.run(startScenario(windows, name, before, bannerMs))).scenario;

/**
 * The copies the host tells as kept for a record once the learner is
 * seeded. The seeding run's first copy is taken at its first status, while
 * the page makes a child of its own and before the seed stores its records;
 * what it holds of them depends on when the web view wrote them. The run
 * then writes over the seed's records and that child's (the page fills them
 * in, and stores them again once the seed names another child active): the
 * first copy stays for each of them it holds with another text than the
 * run left.
 */
export function keptFromTheSeed(appData) {
  const backups = copiesFolder(appData);
  const first = copiesIn(backups).find((name) => copyLabel(name).sequence === 1);
  if (!first) return [];
  const held = recordsIn(path.join(backups, first));
  // The children's records it holds are the page's own child's, or the seed's.
  const written = [
    ...new Set([
      ...Object.keys(seededRecords),
      ...Object.keys(held).filter((key) => key.startsWith('profile:')),
    ]),
  ];
  const left = storedTexts(appData, written);
  return written
    .filter((key) => key in held && held[key] !== left[key])
    .toSorted()
    .map((key) => ({ key, folder: backups, taken_at_ms: copyLabel(first).takenAtMs }));
}
