// What home tells the parent about the learner's stored data, one notice at a
// time over the screen (home opens scrolled down to the next lesson, so a
// notice in its flow would go unseen): a damaged store the host found at a
// start (told at every start until the parent has seen it), then records the
// page found unreadable (their text is kept aside; told once per run).
import { useStore } from 'zustand';
import { learnerStorageNoticeSeen } from '../bridge/commands';
import type { LearnerStorageNotice } from '../bridge/commandTypes';
import { formatTimeAndDateDmy, systemClock, type Clock } from '../lib/clock';
import { useStorageStatusStore, useUnseenNotice } from '../stores/storageStatusStore';
import { browserStoreDeps } from '../stores/storeDeps';
import { Overlay } from './Overlay';

export const STORAGE_NOTICE_LABEL = 'Thông báo về dữ liệu học tập của bé';

export const UNREADABLE_NOTICE =
  'Một phần dữ liệu học tập đã lưu của bé không đọc được (có thể tệp đã bị hỏng). Bản gốc vẫn được giữ lại trên máy; phần không đọc được đã bắt đầu lại từ đầu.';

export interface StoreNoticeText {
  lead: string;
  /** Set apart on a line of its own: a path reads badly broken inside a sentence. */
  folder: string | null;
  tail: string | null;
}

const KEPT_ASIDE = 'Tệp bị hỏng được giữ lại trong thư mục:';

/** The notice of a damaged store; a copy dated after `nowMs` shows that a clock was wrong. */
export function storeNoticeText(notice: LearnerStorageNotice, nowMs: number): StoreNoticeText {
  const folder = notice.kept_aside_in;
  const copiedAt = notice.restored_from_ms;
  if (copiedAt === null) {
    return {
      lead: `Dữ liệu học tập của bé bị hỏng và không có bản sao lưu nào khôi phục được, nên ứng dụng bắt đầu lại từ đầu. ${KEPT_ASIDE}`,
      folder,
      tail: 'Người rành máy tính có thể thử cứu dữ liệu từ đó.',
    };
  }
  const shown = formatTimeAndDateDmy(copiedAt);
  const lead =
    copiedAt > nowMs
      ? `Dữ liệu học tập của bé bị hỏng nên đã được khôi phục từ bản sao lưu tự động gần nhất (đồng hồ của máy lúc đó chỉ ${shown}). Những gì bé học sau lần sao lưu đó không còn nữa. ${KEPT_ASIDE}`
      : `Dữ liệu học tập của bé bị hỏng nên đã được khôi phục từ bản sao lưu tự động lúc ${shown}. Những gì bé học sau lúc đó không còn nữa. ${KEPT_ASIDE}`;
  return { lead, folder, tail: null };
}

function useShownNotice(clock: Clock) {
  const notice = useUnseenNotice();
  const markSeen = useStorageStatusStore((s) => s.markNoticeSeen);
  const unreadable = useStore(
    browserStoreDeps.watch,
    (s) => s.unreadableKeys.length > s.unreadableSeen,
  );
  const closeUnreadable = useStore(browserStoreDeps.watch, (s) => s.closeUnreadableNotice);
  if (notice !== null) {
    const seen = () => {
      markSeen(notice.id);
      // Unheard, the host tells it again at the next start: nothing is lost.
      learnerStorageNoticeSeen({ id: notice.id }).catch(() => undefined);
    };
    return { id: notice.id, text: storeNoticeText(notice, clock.now()), seen };
  }
  const text: StoreNoticeText = { lead: UNREADABLE_NOTICE, folder: null, tail: null };
  return unreadable ? { id: 'unreadable', text, seen: closeUnreadable } : null;
}

export function StorageNotices({ clock = systemClock }: { clock?: Clock }) {
  const shown = useShownNotice(clock);
  if (shown === null) return null;
  return (
    // Each notice its own dialog, so the next one takes the focus again.
    <Overlay key={shown.id} label={STORAGE_NOTICE_LABEL} z="z-60" wide>
      <span className="text-5xl">🛟</span>
      <p>
        {shown.text.lead}
        {shown.text.folder !== null && (
          <code className="my-2 block rounded-xl bg-paper-muted px-3 py-1 text-sm break-all select-text">
            {shown.text.folder}
          </code>
        )}
        {shown.text.tail}
      </p>
      <button
        data-autofocus
        type="button"
        onClick={shown.seen}
        className="rounded-2xl bg-violet px-8 font-bold text-white shadow"
      >
        Đã hiểu
      </button>
    </Overlay>
  );
}
