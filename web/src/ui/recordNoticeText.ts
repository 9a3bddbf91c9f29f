// What the notice of records the page could not read whole says: first a line
// of what came back (or, where nothing could, what starts again), then the
// records by what became of them, those put back from one copy together with
// that copy's time told once, the children's list and learning before
// purchases and settings.
import type { FindingOutcome, RecordFinding } from '../stores/keeping/unreadableNotice';
import { PROFILES_KEY } from '../stores/records/registryRecord';
import { DONE_SINCE, recordWords, type RecordWords } from './recordWords';
import { copyWords } from './storageNoticeTexts';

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

interface Told {
  key: string;
  words: RecordWords;
  outcome: FindingOutcome;
}

/** What the records of a section share. */
interface SectionWords {
  /** Records of one outcome told together; put back from one copy, for the first two. */
  id: string;
  predicate: string;
  /** Whether each record tells what became of it. */
  detailed: boolean;
  closing: (records: Told[]) => string | null;
}

const OUTCOMES: FindingOutcome['kind'][] = ['restored', 'waitsForRoom', 'notRestored', 'unknown'];

const rebuilt = ({ key, outcome }: Told) => key === PROFILES_KEY && outcome.kind === 'notRestored';

const capitalized = (text: string) => text.charAt(0).toUpperCase() + text.slice(1);

/** "a", "a và b", "a, b và c". */
function joined(parts: readonly string[]): string {
  const last = parts.at(-1) ?? '';
  return parts.length < 2 ? last : `${parts.slice(0, -1).join(', ')} và ${last}`;
}

/** What was done to `records` since their copy, told gone. */
function goneSince(records: Told[], since: string): string {
  const done = DONE_SINCE.filter((d) => records.some((r) => r.words.doneSince === d));
  const all = done.length > 1 ? 'đều ' : '';
  return `${capitalized(joined(done))} ${since} ${all}không còn nữa.`;
}

function sectionWords(outcome: FindingOutcome, nowMs: number): SectionWords {
  const plain = { detailed: false, closing: () => null };
  switch (outcome.kind) {
    case 'restored': {
      const { copy, since } = copyWords(outcome.fromMs, nowMs);
      return {
        id: `restored ${copy}`,
        predicate: `bị hỏng và đã được lấy lại từ ${copy}`,
        detailed: false,
        closing: (records) => goneSince(records, since),
      };
    }
    case 'waitsForRoom': {
      const { copy } = copyWords(outcome.fromMs, nowMs);
      return {
        id: `waitsForRoom ${copy}`,
        predicate: `bị hỏng nhưng vẫn còn nguyên trong ${copy}, và sẽ được lấy lại ở lần mở sau khi máy có thêm chỗ trống`,
        ...plain,
      };
    }
    case 'notRestored':
      return {
        id: outcome.kind,
        predicate: 'bị hỏng và không lấy lại được từ bản sao lưu tự động nào',
        detailed: true,
        closing: (records) => (records.every(rebuilt) ? null : 'Phần còn đọc được vẫn được giữ.'),
      };
    case 'unknown':
      // Nothing is known of what was done: neither back nor lost.
      return {
        id: outcome.kind,
        predicate: 'bị hỏng, và không rõ đã được lấy lại hay chưa',
        ...plain,
      };
  }
}

function section(records: Told[], words: SectionWords): RecordNoticeSection {
  const { predicate, detailed } = words;
  const closing = words.closing(records);
  const [only] = records;
  if (records.length === 1 && only) {
    const detail = detailed ? `, nên ${only.words.withoutCopy}` : '';
    const sentence = `${only.words.name} ${predicate}${detail}.`;
    return {
      opening: closing === null ? sentence : `${sentence} ${closing}`,
      items: [],
      closing: null,
    };
  }
  return {
    opening: `Những phần sau ${predicate}:`,
    items: records.map(({ words: { name, withoutCopy } }) =>
      detailed ? `${name}: ${withoutCopy}` : name,
    ),
    closing,
  };
}

/** The line the notice opens on: what came back, else what will, else what starts again. */
function lead(told: Told[]): string {
  const some = (kind: FindingOutcome['kind']) => told.some((t) => t.outcome.kind === kind);
  if (told.every((t) => t.outcome.kind === 'restored' || rebuilt(t))) {
    return 'Dữ liệu học tập của bé đã được lấy lại.';
  }
  if (some('restored')) return 'Một phần dữ liệu học tập của bé đã được lấy lại.';
  if (some('waitsForRoom')) {
    const whole = told.every((t) => t.outcome.kind === 'waitsForRoom')
      ? 'Dữ liệu'
      : 'Một phần dữ liệu';
    return `${whole} học tập của bé sẽ được lấy lại khi máy có thêm chỗ trống.`;
  }
  if (told.some((t) => t.outcome.kind === 'notRestored' && !rebuilt(t))) {
    return 'Một phần dữ liệu học tập của bé phải bắt đầu lại.';
  }
  return 'Một phần dữ liệu học tập của bé bị hỏng.';
}

/** The notice of `findings` at `nowMs`; `nameOf` gives a child's name by profile. */
export function recordNoticeText(
  findings: RecordFinding[],
  nameOf: (profileId: string) => string | undefined,
  nowMs: number,
): RecordNoticeText {
  const told = findings
    .map(({ key, outcome }) => ({ key, outcome, words: recordWords(key, nameOf) }))
    .sort(
      (a, b) =>
        OUTCOMES.indexOf(a.outcome.kind) - OUTCOMES.indexOf(b.outcome.kind) ||
        a.words.rank - b.words.rank,
    );
  const sections = new Map<string, { words: SectionWords; records: Told[] }>();
  for (const record of told) {
    const words = sectionWords(record.outcome, nowMs);
    const same = sections.get(words.id);
    if (same) same.records.push(record);
    else sections.set(words.id, { words, records: [record] });
  }
  return {
    lead: lead(told),
    sections: [...sections.values()].map(({ words, records }) => section(records, words)),
  };
}
