// Start-up: load every cached pack into the host before any screen needs one.
// The pack download screen is shown instead when the content server lists a
// pack that is not cached (a first download that did not finish is resumed),
// or, with the server out of reach, when nothing is cached and the host holds
// no content either. Nothing else is remembered between starts.
import { invoke } from '../bridge';
import { GRADES, lessonsByGrade } from '../content/curriculum';
import { allAnswered } from '../lib/allAnswered';

export type StartupState = 'checking' | 'downloading' | 'ready' | 'error';

/** Content any loaded pack would answer for. */
const CONTENT_PROBES = [
  'app-config.json',
  ...GRADES.map((g) => `lessons/${lessonsByGrade[g][0]!.id}.json`),
];

async function hostHasContent(): Promise<boolean> {
  const answers = await Promise.all(
    CONTENT_PROBES.map((logicalPath) => invoke<boolean>('content_asset_exists', { logicalPath })),
  );
  return answers.includes(true);
}

/** The grades the content server lists, or null when it cannot be asked. */
async function listedGrades(baseUrl: string): Promise<string[] | null> {
  try {
    const catalog = await invoke<{ grade: string }[]>('fetch_pack_catalog', { baseUrl });
    return catalog.map((entry) => entry.grade);
  } catch {
    return null;
  }
}

/** Loads the cached packs and answers where the start goes next. */
export async function loadCachedPacks(baseUrl: string): Promise<'ready' | 'downloading'> {
  const [cached, listed] = await Promise.all([
    invoke<string[]>('cached_packs_status'),
    listedGrades(baseUrl),
  ]);
  if (listed?.some((grade) => !cached.includes(grade))) return 'downloading';
  if (cached.length === 0 && !(await hostHasContent())) return 'downloading';
  await allAnswered(cached.map((grade) => invoke('load_downloaded_pack', { grade })));
  return 'ready';
}
