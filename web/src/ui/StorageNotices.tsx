// What home tells the parent about the learner's stored data, each until it
// is closed in this run: records found unreadable (their text is kept aside),
// and data the host put back from a copy because it was damaged.
import { useStore } from 'zustand';
import { formatTimeAndDateDmy } from '../lib/clock';
import { useStorageStatusStore } from '../stores/storageStatusStore';
import { browserStoreDeps } from '../stores/storeDeps';

export const UNREADABLE_NOTICE =
  'Một phần dữ liệu học tập đã lưu của bé không đọc được (có thể tệp đã bị hỏng). Bản gốc vẫn được giữ lại trên máy; phần không đọc được đã bắt đầu lại từ đầu.';

export const restoreNoticeText = (restoredAtMs: number): string =>
  `Dữ liệu học tập bị hỏng nên đã được khôi phục từ bản sao lúc ${formatTimeAndDateDmy(restoredAtMs)}.`;

function Notice({ text, onClose }: { text: string; onClose: () => void }) {
  return (
    <section role="status" className="flex items-center gap-4 rounded-3xl bg-white p-4 shadow">
      <span className="text-3xl">🛟</span>
      <p className="flex-1 font-bold">{text}</p>
      <button type="button" onClick={onClose} className="rounded-2xl bg-paper-muted px-5 font-bold">
        Đã hiểu
      </button>
    </section>
  );
}

export function StorageNotices() {
  const restoredAtMs = useStorageStatusStore((s) => s.restoredAtMs);
  const restoreClosed = useStorageStatusStore((s) => s.restoreNoticeClosed);
  const closeRestore = useStorageStatusStore((s) => s.closeRestoreNotice);
  const unreadable = useStore(
    browserStoreDeps.watch,
    (s) => s.unreadableKeys.length > s.unreadableSeen,
  );
  const closeUnreadable = useStore(browserStoreDeps.watch, (s) => s.closeUnreadableNotice);
  return (
    <>
      {restoredAtMs !== null && !restoreClosed && (
        <Notice text={restoreNoticeText(restoredAtMs)} onClose={closeRestore} />
      )}
      {unreadable && <Notice text={UNREADABLE_NOTICE} onClose={closeUnreadable} />}
    </>
  );
}
