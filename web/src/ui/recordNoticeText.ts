// What the notice of records the page could not read whole says: first a line
// of what came back (or, where nothing could, what starts again, or, where
// nothing had to, that all is there), then the records by what became of
// them, those put back from one copy together with that copy's time told
// once, the children's list and learning before purchases and settings. A
// record that was not there is told as missing, one no copy brought back by
// whether any of it could be read, one a copy holds but storage refused by
// what is full, and one kept as it is for a later release by what this
// release shows of it. What was done after a copy may be nothing: it is told
// as what may be gone. A children's list cut after its whole list is told as
// read back whole: no copy was needed, and no child's profile was lost.
import type {
  FindingOutcome,
  FoundDamage,
  RecordFinding,
} from '../stores/keeping/unreadableNotice';
import { PROFILES_KEY } from '../stores/records/registryRecord';
import { DONE_SINCE, recordWords, type RecordWords } from './recordWords';
import { capitalized, joined } from './sentenceParts';
import { APP_STORAGE_FULL, copyWords } from './storageNoticeTexts';

/** The records of one outcome: one told in a sentence, several listed under an opening. */
export interface RecordNoticeSection {
  opening: string;
  items: string[];
  closing: string | null;
}

export interface RecordNoticeText {
  lead: string;
  sections: RecordNoticeSection[];
}

/**
 * What lacks room when storage refuses a text: the disk (the host says so),
 * or the page's own storage, the disk known to have room or not yet known to.
 */
export type WhereFull = 'disk' | 'appStorage' | 'appStorageDiskFree';

interface Told {
  key: string;
  words: RecordWords;
  damage: FoundDamage;
  outcome: FindingOutcome;
}

/** What the records of a section share. */
interface SectionWords {
  /** Records of one outcome told together; put back from one copy, for the first two. */
  id: string;
  /** What happened to the records, after what was found of them ("bị hỏng"). */
  predicate: (found: string) => string;
  /** What became of each record, where each tells it. */
  detail: ((record: Told) => string) | null;
  closing: (records: Told[]) => string | null;
}

const OUTCOMES: FindingOutcome['kind'][] = [
  'restored',
  'readWhole',
  'waitsForRoom',
  'notRestored',
  'keptAsItIs',
  'unknown',
];

const rebuilt = ({ key, outcome }: Told) => key === PROFILES_KEY && outcome.kind === 'notRestored';

const KEPT = 'Phần còn đọc được vẫn được giữ.';
const KEPT_AS_IT_IS =
  'Phần bị hỏng được giữ nguyên như hiện có cho phiên bản mới hơn của ứng dụng.';
const MISSING = 'bị mất';
const DAMAGED = 'bị hỏng';
const NOT_FROM_ANY_COPY = 'và không lấy lại được từ bản sao lưu tự động nào';
// Only the children's list is read back whole from its damaged text.
const EVERY_CHILD_READ = 'nhưng hồ sơ của từng bé vẫn còn đọc được đầy đủ';

/** What was done to `records` since their copy, told as what may be gone: maybe nothing was. */
function goneSince(records: Told[], since: string): string {
  const done = DONE_SINCE.filter((d) => records.some((r) => r.words.doneSince === d));
  return `${capitalized(joined(done))} ${since} có thể không còn nữa.`;
}

/** What became of a record no copy brought back. */
const withoutCopy = ({ damage, words }: Told) =>
  damage === 'partlyRead' ? words.withoutCopy : words.nothingRead;

/** What this release shows of a record kept as it is for a later release. */
const shownAsItIs = ({ damage, words }: Told) =>
  damage === 'partlyRead'
    ? 'phiên bản này chỉ hiển thị phần còn đọc được'
    : (words.nothingShown ?? 'phiên bản này hiển thị phần đó như lúc đầu');

/** Why a record a copy holds whole is not back yet, and what the family can do. */
function waitsFor(where: Exclude<WhereFull, 'disk'>): string {
  const notBack = `${capitalized(APP_STORAGE_FULL)} nên chưa lấy lại được; ứng dụng sẽ thử lại ở mỗi lần mở.`;
  return where === 'appStorageDiskFree'
    ? `${notBack} Ổ đĩa của máy vẫn còn chỗ trống, nên xoá bớt tệp trên máy không giúp được.`
    : notBack;
}

function sectionWords(outcome: FindingOutcome, nowMs: number, where: WhereFull): SectionWords {
  const plain = { detail: null, closing: () => null };
  switch (outcome.kind) {
    case 'restored': {
      const { copy, since } = copyWords(outcome.fromMs, nowMs);
      return {
        id: `restored ${copy}`,
        predicate: (found) => `${found} và đã được lấy lại từ ${copy}`,
        detail: null,
        closing: (records) => goneSince(records, since),
      };
    }
    case 'waitsForRoom': {
      const { copy } = copyWords(outcome.fromMs, nowMs);
      const id = `waitsForRoom ${copy}`;
      const kept = (found: string) => `${found} nhưng vẫn còn nguyên trong ${copy}`;
      if (where === 'disk') {
        const predicate = (found: string) =>
          `${kept(found)}, và sẽ được lấy lại ở lần mở sau khi máy có thêm chỗ trống`;
        return { id, predicate, ...plain };
      }
      return { id, predicate: kept, detail: null, closing: () => waitsFor(where) };
    }
    case 'notRestored':
      return {
        id: outcome.kind,
        predicate: (found) => `${found} ${NOT_FROM_ANY_COPY}`,
        detail: withoutCopy,
        closing: (records) =>
          records.some((r) => r.damage === 'partlyRead' && !rebuilt(r)) ? KEPT : null,
      };
    case 'readWhole':
      return { id: outcome.kind, predicate: (found) => `${found}, ${EVERY_CHILD_READ}`, ...plain };
    case 'keptAsItIs':
      return {
        id: outcome.kind,
        predicate: (found) => `${found} ${NOT_FROM_ANY_COPY}`,
        detail: shownAsItIs,
        closing: () => KEPT_AS_IT_IS,
      };
    case 'unknown':
      // Nothing is known of what was done: neither back nor lost.
      return {
        id: outcome.kind,
        predicate: (found) => `${found}, và không rõ đã được lấy lại hay chưa`,
        ...plain,
      };
  }
}

/** What was found of `records`: missing, damaged, or either (the missing ones then marked). */
function foundWords(records: Told[]): { found: string; marked: (record: Told) => string } {
  const missing = records.filter((r) => r.damage === 'missing').length;
  if (missing === 0 || missing === records.length) {
    return { found: missing === 0 ? DAMAGED : MISSING, marked: (r) => r.words.name };
  }
  return {
    found: `${DAMAGED} hoặc ${MISSING}`,
    marked: (r) => (r.damage === 'missing' ? `${r.words.name} (${MISSING})` : r.words.name),
  };
}

function section(records: Told[], words: SectionWords): RecordNoticeSection {
  const { predicate, detail } = words;
  const closing = words.closing(records);
  const what = foundWords(records);
  const [only] = records;
  if (records.length === 1 && only) {
    const told = detail === null ? '' : `, nên ${detail(only)}`;
    const sentence = `${only.words.name} ${predicate(what.found)}${told}.`;
    return {
      opening: closing === null ? sentence : `${sentence} ${closing}`,
      items: [],
      closing: null,
    };
  }
  return {
    opening: `Những phần sau ${predicate(what.found)}:`,
    items: records.map((record) =>
      detail === null ? what.marked(record) : `${what.marked(record)}: ${detail(record)}`,
    ),
    closing,
  };
}

/** The line the notice opens on: all there, else what came back, else what will, else what starts again. */
function lead(told: Told[], where: WhereFull): string {
  const some = (kind: FindingOutcome['kind']) => told.some((t) => t.outcome.kind === kind);
  // The list read back whole alone: nothing had to come back.
  if (told.every((t) => t.outcome.kind === 'readWhole')) {
    return 'Dữ liệu học tập của bé vẫn còn nguyên.';
  }
  if (
    told.every((t) => t.outcome.kind === 'restored' || t.outcome.kind === 'readWhole' || rebuilt(t))
  ) {
    return 'Dữ liệu học tập của bé đã được lấy lại.';
  }
  if (some('restored')) return 'Một phần dữ liệu học tập của bé đã được lấy lại.';
  if (some('waitsForRoom')) {
    const whole = told.every((t) => t.outcome.kind === 'waitsForRoom')
      ? 'Dữ liệu'
      : 'Một phần dữ liệu';
    return where === 'disk'
      ? `${whole} học tập của bé sẽ được lấy lại khi máy có thêm chỗ trống.`
      : `${whole} học tập của bé vẫn còn nguyên trong bản sao lưu tự động, nhưng chưa lấy lại được.`;
  }
  if (told.some((t) => t.outcome.kind === 'notRestored' && !rebuilt(t))) {
    return 'Một phần dữ liệu học tập của bé phải bắt đầu lại.';
  }
  return 'Một phần dữ liệu học tập của bé bị hỏng.';
}

/**
 * The notice of `findings` at `nowMs`; `nameOf` gives a child's name by
 * profile, `where` what lacks room for a record that waits for it.
 */
export function recordNoticeText(
  findings: RecordFinding[],
  nameOf: (profileId: string) => string | undefined,
  nowMs: number,
  where: WhereFull,
): RecordNoticeText {
  const told = findings
    .map((finding) => ({ ...finding, words: recordWords(finding.key, nameOf) }))
    .sort(
      (a, b) =>
        OUTCOMES.indexOf(a.outcome.kind) - OUTCOMES.indexOf(b.outcome.kind) ||
        a.words.rank - b.words.rank,
    );
  const sections = new Map<string, { words: SectionWords; records: Told[] }>();
  for (const record of told) {
    const words = sectionWords(record.outcome, nowMs, where);
    const same = sections.get(words.id);
    if (same) same.records.push(record);
    else sections.set(words.id, { words, records: [record] });
  }
  return {
    lead: lead(told, where),
    sections: [...sections.values()].map(({ words, records }) => section(records, words)),
  };
}
