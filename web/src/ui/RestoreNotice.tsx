// Tells the parent once per run that the host put back the learner's data
// from a copy because the stored data was damaged.
import { formatTimeAndDateDmy } from '../lib/clock';
import { useStorageStatusStore } from '../stores/storageStatusStore';

export const restoreNoticeText = (restoredAtMs: number): string =>
  `Dữ liệu học tập bị hỏng nên đã được khôi phục từ bản sao lúc ${formatTimeAndDateDmy(restoredAtMs)}.`;

export function RestoreNotice() {
  const restoredAtMs = useStorageStatusStore((s) => s.restoredAtMs);
  const closed = useStorageStatusStore((s) => s.restoreNoticeClosed);
  const close = useStorageStatusStore((s) => s.closeRestoreNotice);
  if (restoredAtMs === null || closed) return null;
  return (
    <section role="status" className="flex items-center gap-4 rounded-3xl bg-white p-4 shadow">
      <span className="text-3xl">🛟</span>
      <p className="flex-1 font-bold">{restoreNoticeText(restoredAtMs)}</p>
      <button type="button" onClick={close} className="rounded-2xl bg-paper-muted px-5 font-bold">
        Đã hiểu
      </button>
    </section>
  );
}
