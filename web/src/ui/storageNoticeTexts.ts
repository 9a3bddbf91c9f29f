// What the storage notices over home say: the host's notice of a store it put
// back (damaged, or missing), and the records the page could not read, each
// named by what it held in the family's words.
import type { LearnerStorageKeptCopy, LearnerStorageNotice } from '../bridge/commandTypes';
import { formatTimeAndDateDmy } from '../lib/clock';
import { EXPERIENCE_KEY } from '../stores/experienceStore';
import { GENERATION_SETTINGS_KEY } from '../stores/generationSettingsStore';
import { PLAYER_SETTINGS_KEY } from '../stores/playerSettingsStore';
import {
  INVENTORY_KEY,
  profileScopedKey,
  PROFILES_KEY,
  PROGRESS_KEY,
} from '../stores/profileRegistry';

export interface StoreNoticeText {
  lead: string;
  /** A list under the lead, one line each. */
  items: readonly string[];
  /** After the list and before the folder, where there is a list. */
  afterItems?: string;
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
 * The notice of a store put back; a copy dated after `nowMs` shows that a
 * clock was wrong, and one no clock should show is told without its time.
 */
export function storeNoticeText(notice: LearnerStorageNotice, nowMs: number): StoreNoticeText {
  // A missing store left nothing to keep aside.
  const folder = notice.cause === 'damaged' ? notice.kept_aside_in : null;
  const keptAside = folder === null ? '' : ` ${KEPT_ASIDE}`;
  const copiedAt = notice.restored_from_ms;
  if (copiedAt === null) {
    return {
      lead: NOTHING_PUT_BACK[notice.cause] + keptAside,
      items: [],
      folder,
      tail: folder === null ? null : 'Người rành máy tính có thể thử cứu dữ liệu từ đó.',
    };
  }
  const shown = formatTimeAndDateDmy(copiedAt);
  const putBack = PUT_BACK[notice.cause];
  const lead =
    shown === null
      ? `${putBack} từ bản sao lưu tự động gần nhất. Những gì bé học sau lần sao lưu đó không còn nữa.`
      : copiedAt > nowMs
        ? `${putBack} từ bản sao lưu tự động gần nhất (đồng hồ của máy lúc đó chỉ ${shown}). Những gì bé học sau lần sao lưu đó không còn nữa.`
        : `${putBack} từ bản sao lưu tự động lúc ${shown}. Những gì bé học sau lúc đó không còn nữa.`;
  return { lead: lead + keptAside, items: [], folder, tail: null };
}

/** The child whose record of the per-profile store `name` the key is, if it is one. */
function profileOf(key: string, name: string): string | null {
  const [before = '', after = ''] = profileScopedKey(name, '\u0000').split('\u0000');
  const fits = key.length > before.length + after.length;
  return fits && key.startsWith(before) && key.endsWith(after)
    ? key.slice(before.length, key.length - after.length)
    : null;
}

const INSTALLATION_RECORDS: Readonly<Record<string, string>> = {
  [PROFILES_KEY]: 'Danh sách hồ sơ của các bé (tên và ảnh đại diện)',
  [PLAYER_SETTINGS_KEY]: 'Tốc độ đọc đã chọn trong phần Cài đặt',
  [EXPERIENCE_KEY]: 'Hình linh vật, âm thanh và lời giới thiệu đã chọn cho ứng dụng',
  [GENERATION_SETTINGS_KEY]: 'Cỡ hình minh hoạ trong bài học và các cài đặt soạn bài',
};

/** What the record held, in the family's words; `nameOf` gives a child's name by profile. */
export function recordInFamilyWords(
  key: string,
  nameOf: (profileId: string) => string | undefined,
): string {
  const whose = (profileId: string) => nameOf(profileId)?.trim() || 'một bé';
  const progressOf = profileOf(key, PROGRESS_KEY);
  if (progressOf !== null) return `Sao, xu và kết quả các bài đã học của ${whose(progressOf)}`;
  const inventoryOf = profileOf(key, INVENTORY_KEY);
  if (inventoryOf !== null)
    return `Đồ đã mua và đang dùng trong cửa hàng của ${whose(inventoryOf)}`;
  return INSTALLATION_RECORDS[key] ?? 'Một phần dữ liệu khác của ứng dụng';
}

export const UNREADABLE_LEAD =
  'Một phần dữ liệu đã lưu của ứng dụng không đọc được (có thể đã bị hỏng), nên những phần sau đã bắt đầu lại từ đầu:';

export const UNREADABLE_KEPT = 'Bản gốc vẫn được giữ lại trong dữ liệu của ứng dụng.';

export const UNREADABLE_COPY_TAIL = 'Người rành máy tính có thể thử lấy lại dữ liệu từ đó.';

/**
 * Where the copies from before the damage lie, taken at `times` (one or
 * more); a time no clock should show is left out.
 */
export function unreadableCopiesText(times: readonly number[]): string {
  const at = times
    .map(formatTimeAndDateDmy)
    .filter((shown) => shown !== null)
    .map((shown) => ` lúc ${shown}`);
  const when = at.length > 1 ? `${at.slice(0, -1).join(',')} và${at.at(-1)}` : at.join('');
  const copies = times.length > 1 ? 'Các bản sao lưu tự động' : 'Bản sao lưu tự động';
  return `${copies}${when}, từ trước khi dữ liệu bị hỏng, được giữ lại trong thư mục:`;
}

/**
 * The notice of records found unreadable, by their keys, naming the copies
 * kept from before their damage; none is promised for a record without one.
 */
export function unreadableNoticeText(
  keys: readonly string[],
  nameOf: (profileId: string) => string | undefined,
  keptCopies: readonly LearnerStorageKeptCopy[] = [],
): StoreNoticeText {
  const items = [...new Set(keys.map((key) => recordInFamilyWords(key, nameOf)))];
  const copies = keptCopies.filter((copy) => keys.includes(copy.key));
  const [first] = copies;
  if (first === undefined) {
    return { lead: UNREADABLE_LEAD, items, folder: null, tail: UNREADABLE_KEPT };
  }
  const times = [...new Set(copies.map((copy) => copy.taken_at_ms))].sort((a, b) => a - b);
  return {
    lead: UNREADABLE_LEAD,
    items,
    afterItems: `${UNREADABLE_KEPT} ${unreadableCopiesText(times)}`,
    folder: first.folder,
    tail: UNREADABLE_COPY_TAIL,
  };
}
