// What the storage notices over home say: the host's notice of a store it put
// back (damaged, or missing), and the records the page could not read whole,
// one sentence each, named in the family's words: what came back, and from
// when, or that it started again.
import type { LearnerStorageNotice } from '../bridge/commandTypes';
import { formatTimeAndDateDmy } from '../lib/clock';
import { EXPERIENCE_KEY } from '../stores/records/experienceRecord';
import { GENERATION_SETTINGS_KEY } from '../stores/records/generationSettingsRecord';
import { PLAYER_SETTINGS_KEY } from '../stores/records/playerSettingsRecord';
import {
  INVENTORY_KEY,
  profileKeyParts,
  PROFILES_KEY,
  PROGRESS_KEY,
} from '../stores/records/registryRecord';
import type { RecordFinding } from '../stores/keeping/unreadableNotice';

export interface StoreNoticeText {
  lead: string;
  /** Set apart on a line of its own: a path reads badly broken inside a sentence. */
  folder: string | null;
  tail: string | null;
}

const KEPT_ASIDE = 'Tệp bị hỏng được giữ lại trong thư mục:';

type Cause = LearnerStorageNotice['cause'];

const PUT_BACK: Record<Cause, string> = {
  damaged: 'Dữ liệu học tập của bé bị hỏng nên đã được khôi phục',
  missing: 'Không tìm thấy tệp dữ liệu học tập của bé nên tiến độ học đã được khôi phục',
};

const NOTHING_PUT_BACK: Record<Cause, string> = {
  damaged:
    'Dữ liệu học tập của bé bị hỏng và không có bản sao lưu nào khôi phục được, nên ứng dụng bắt đầu lại từ đầu.',
  missing:
    'Không tìm thấy tệp dữ liệu học tập của bé và cũng không có bản sao lưu nào, nên ứng dụng bắt đầu lại từ đầu.',
};

/**
 * Which copy put something back, and since when what was done is gone: a
 * copy dated after `nowMs` shows that a clock was wrong, and one no clock
 * should show is told without its time.
 */
function fromCopy(copiedAt: number, nowMs: number): { from: string; since: string } {
  const shown = formatTimeAndDateDmy(copiedAt);
  const newest = 'từ bản sao lưu tự động gần nhất';
  if (shown === null) return { from: newest, since: 'sau lần sao lưu đó' };
  if (copiedAt > nowMs) {
    return { from: `${newest} (đồng hồ của máy lúc đó chỉ ${shown})`, since: 'sau lần sao lưu đó' };
  }
  return { from: `từ bản sao lưu tự động lúc ${shown}`, since: 'sau lúc đó' };
}

/** The notice of a store put back. */
export function storeNoticeText(notice: LearnerStorageNotice, nowMs: number): StoreNoticeText {
  // A missing store left nothing to keep aside.
  const folder = notice.cause === 'damaged' ? notice.kept_aside_in : null;
  const keptAside = folder === null ? '' : ` ${KEPT_ASIDE}`;
  const copiedAt = notice.restored_from_ms;
  if (copiedAt === null) {
    return {
      lead: NOTHING_PUT_BACK[notice.cause] + keptAside,
      folder,
      tail: folder === null ? null : 'Người rành máy tính có thể thử cứu dữ liệu từ đó.',
    };
  }
  const { from, since } = fromCopy(copiedAt, nowMs);
  const lead = `${PUT_BACK[notice.cause]} ${from}. Những gì bé học ${since} không còn nữa.`;
  return { lead: lead + keptAside, folder, tail: null };
}

/** A record in the family's words, and what of it a copy from earlier lacks. */
interface RecordWords {
  name: string;
  doneSince: string;
}

const INSTALLATION_RECORDS: Readonly<Record<string, string>> = {
  [PROFILES_KEY]: 'Danh sách hồ sơ của các bé',
  [PLAYER_SETTINGS_KEY]: 'Tốc độ đọc đã chọn trong phần Cài đặt',
  [EXPERIENCE_KEY]: 'Hình linh vật, âm thanh và lời giới thiệu đã chọn cho ứng dụng',
  [GENERATION_SETTINGS_KEY]: 'Cỡ hình minh hoạ trong bài học và các cài đặt soạn bài',
};

/** What the record held, in the family's words; `nameOf` gives a child's name by profile. */
export function recordInFamilyWords(
  key: string,
  nameOf: (profileId: string) => string | undefined,
): RecordWords {
  const parts = profileKeyParts(key);
  const whose = parts && (nameOf(parts.profileId)?.trim() || 'một bé');
  if (parts?.name === PROGRESS_KEY) {
    return { name: `Tiến độ của ${whose}`, doneSince: 'Những gì bé học' };
  }
  if (parts?.name === INVENTORY_KEY) {
    return { name: `Đồ đã mua trong cửa hàng của ${whose}`, doneSince: 'Những món bé mua' };
  }
  const name = INSTALLATION_RECORDS[key] ?? 'Một phần dữ liệu khác của ứng dụng';
  return { name, doneSince: 'Những thay đổi' };
}

/** What the family is told of one record found damaged at `nowMs`. */
export function findingSentence(
  { key, outcome }: RecordFinding,
  nameOf: (profileId: string) => string | undefined,
  nowMs: number,
): string {
  const { name, doneSince } = recordInFamilyWords(key, nameOf);
  if (outcome.kind === 'restored') {
    const { from, since } = fromCopy(outcome.fromMs, nowMs);
    return `${name} bị hỏng và đã được lấy lại ${from}. ${doneSince} ${since} không còn.`;
  }
  const lost = `${name} bị hỏng và không lấy lại được từ bản sao lưu tự động nào, nên`;
  return key === PROFILES_KEY
    ? `${lost} đã được lập lại từ dữ liệu học tập của từng bé.`
    : `${lost} phần còn đọc được vẫn được giữ, phần còn lại bắt đầu lại từ đầu.`;
}
