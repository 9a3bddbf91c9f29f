// What the host's notice over home says of a store it put back (damaged, or
// missing), and how both notices name the copy something came back from.
import type { LearnerStorageNotice } from '../bridge/commandTypes';
import { formatTimeAndDateDmy } from '../lib/clock';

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
      lead: NOTHING_PUT_BACK[notice.cause] + keptAside,
      folder,
      tail: folder === null ? null : 'Người rành máy tính có thể thử cứu dữ liệu từ đó.',
    };
  }
  const { copy, since } = copyWords(copiedAt, nowMs);
  const lead = `${PUT_BACK[notice.cause]} từ ${copy}. Những gì bé học ${since} không còn nữa.`;
  return { lead: lead + keptAside, folder, tail: null };
}
