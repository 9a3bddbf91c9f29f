// What the host's notice over home says of a store it put back (damaged, or
// missing), opening on what the family keeps; how both notices name the copy
// something came back from, and the page's own storage when it is full.
import type { LearnerStorageNotice } from '../bridge/commandTypes';
import { formatTimeAndDateDmy } from '../lib/clock';

export interface StoreNoticeText {
  lead: string;
  /** Set apart on a line of its own: a path reads badly broken inside a sentence. */
  folder: string | null;
  tail: string | null;
}

/** The page's own storage, full: the words the save banner and the notice share. */
export const APP_STORAGE_FULL = 'phần bộ nhớ ứng dụng dành cho dữ liệu học tập đã đầy';

const KEPT_ASIDE = 'Tệp bị hỏng được giữ lại trong thư mục:';

type Cause = LearnerStorageNotice['cause'];

/** Why the store was put back, or could not be. */
const BECAUSE: Record<Cause, string> = {
  damaged: 'vì tệp dữ liệu bị hỏng',
  missing: 'vì không tìm thấy tệp dữ liệu',
};

const NOTHING_PUT_BACK: Record<Cause, string> = {
  damaged: `${BECAUSE.damaged} và không có bản sao lưu nào khôi phục được`,
  missing: `${BECAUSE.missing} và cũng không có bản sao lưu nào`,
};

/**
 * The copy something came back from, and since when what was done is gone:
 * a copy dated after `nowMs` shows that a clock was wrong, and one no clock
 * should show is told without its time.
 */
export function copyWords(copiedAt: number, nowMs: number): { copy: string; since: string } {
  const shown = formatTimeAndDateDmy(copiedAt);
  const newest = 'bản sao lưu tự động gần nhất';
  if (shown === null) return { copy: newest, since: 'sau lần sao lưu đó' };
  if (copiedAt > nowMs) {
    return { copy: `${newest} (đồng hồ của máy lúc đó chỉ ${shown})`, since: 'sau lần sao lưu đó' };
  }
  return { copy: `bản sao lưu tự động lúc ${shown}`, since: 'sau lúc đó' };
}

/** The notice of a store put back. */
export function storeNoticeText(notice: LearnerStorageNotice, nowMs: number): StoreNoticeText {
  // A missing store left nothing to keep aside.
  const folder = notice.cause === 'damaged' ? notice.kept_aside_in : null;
  const keptAside = folder === null ? '' : ` ${KEPT_ASIDE}`;
  const copiedAt = notice.restored_from_ms;
  if (copiedAt === null) {
    return {
      lead: `Dữ liệu học tập của bé phải bắt đầu lại từ đầu, ${NOTHING_PUT_BACK[notice.cause]}.${keptAside}`,
      folder,
      tail: folder === null ? null : 'Người rành máy tính có thể thử cứu dữ liệu từ đó.',
    };
  }
  const { copy, since } = copyWords(copiedAt, nowMs);
  // The copy may be minutes old, with nothing done since.
  const lead = `Dữ liệu học tập của bé đã được lấy lại từ ${copy}, ${BECAUSE[notice.cause]}. Những gì bé học ${since} có thể không còn nữa.`;
  return { lead: lead + keptAside, folder, tail: null };
}
