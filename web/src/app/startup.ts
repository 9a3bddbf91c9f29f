// Start-up: load every cached pack into the host before any screen needs one.
// The pack download screen is shown instead when the content server lists a
// pack that is neither cached nor already in the host (a first download that
// did not finish is resumed), or, with no server or the server out of reach,
// when nothing is cached and the host holds no content either. Nothing else is
// remembered between starts.
import {
  cachedPacksStatus,
  contentAssetExists,
  fetchPackCatalog,
  loadDownloadedPack,
} from '../bridge/commands';
import { GRADES, lessonsByGrade, type Grade } from '../content/curriculum';
import { allAnswered } from '../lib/allAnswered';

export type StartupState = 'checking' | 'downloading' | 'ready' | 'error';

/** Content any loaded pack would answer for. */
const firstLessonPath = (grade: Grade) => `lessons/${lessonsByGrade[grade][0]!.id}.json`;
const CONTENT_PROBES = ['app-config.json', ...GRADES.map(firstLessonPath)];

const exists = (logicalPath: string) => contentAssetExists({ logicalPath });

async function hostHasContent(): Promise<boolean> {
  const answers = await Promise.all(CONTENT_PROBES.map(exists));
  return answers.includes(true);
}

/** What a pack of that name holds for sure, by the names the packs are built with. */
function probeOf(packName: string): string | null {
  if (packName === 'common') return 'app-config.json';
  const grade = /^g([1-5])$/.exec(packName)?.[1];
  return grade ? firstLessonPath(Number(grade) as Grade) : null;
}

/** A listed pack is missing when it is not cached and the host does not hold it already. */
async function isMissing(packName: string, cached: readonly string[]): Promise<boolean> {
  if (cached.includes(packName)) return false;
  const probe = probeOf(packName);
  return probe === null || !(await exists(probe));
}

/** The grades the content server lists, or null when there is none or it cannot be asked. */
async function listedGrades(baseUrl: string): Promise<string[] | null> {
  if (baseUrl === '') return null;
  try {
    const catalog = await fetchPackCatalog({ baseUrl });
    return catalog.map((entry) => entry.grade);
  } catch {
    return null;
  }
}

/** Loads the cached packs and answers where the start goes next. */
export async function loadCachedPacks(baseUrl: string): Promise<'ready' | 'downloading'> {
  const [cached, listed] = await Promise.all([cachedPacksStatus(), listedGrades(baseUrl)]);
  const missing = await Promise.all((listed ?? []).map((name) => isMissing(name, cached)));
  if (missing.includes(true)) return 'downloading';
  if (cached.length === 0 && !(await hostHasContent())) return 'downloading';
  await allAnswered(cached.map((grade) => loadDownloadedPack({ grade })));
  return 'ready';
}
