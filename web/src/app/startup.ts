// Start-up: load every cached pack into the host before any screen needs one.
// The pack download screen is shown instead only when nothing is cached and
// the host holds no content either (the first start on a machine); nothing
// else is remembered between starts.
import { invoke } from '../bridge';
import { GRADES, lessonsByGrade } from '../content/curriculum';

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

/** Loads the cached packs and answers where the start goes next. */
export async function loadCachedPacks(): Promise<'ready' | 'downloading'> {
  const names = await invoke<string[]>('cached_packs_status');
  if (names.length === 0 && !(await hostHasContent())) return 'downloading';
  await Promise.all(names.map((grade) => invoke('load_downloaded_pack', { grade })));
  return 'ready';
}
