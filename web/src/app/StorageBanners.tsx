// Tells the family, on every screen, when what the child does is not being
// kept: saves that do not reach the disk, or records a later release wrote.
import type { ReactNode } from 'react';
import { useReadOnlyRecords } from '../stores/saveHealth';
import { useStorageStatusStore, type SavingState } from '../stores/storageStatusStore';

export const SAVE_FAULT_HEADING = 'Không lưu được tiến độ học của bé.';

export const SAVE_FAULT_REASONS: Record<Exclude<SavingState, 'ok'>, string> = {
  disk_full:
    'Ổ đĩa của máy đã đầy nên ứng dụng không ghi thêm được. Hãy xoá bớt những tệp không cần dùng (và dọn thùng rác) để máy có thêm chỗ trống. Những gì bé học từ lúc này có thể mất khi tắt ứng dụng.',
  read_only:
    'Thư mục dữ liệu của ứng dụng đang chỉ cho đọc, không cho ghi. Hãy cho phép ghi vào thư mục này (hoặc nhờ người rành máy tính giúp). Những gì bé học từ lúc này có thể mất khi tắt ứng dụng.',
};

export const NEWER_RELEASE_MESSAGE =
  'Dữ liệu của bé được lưu bởi phiên bản mới hơn của ứng dụng. Hãy cập nhật ứng dụng.';

const BANNER = 'm-0 shrink-0 px-6 py-3 text-white shadow';

/**
 * The screen below the banners. While one shows, the banners take their own
 * row and the screen scrolls beneath them, so they never cover its top; the
 * elements stay the same either way, so the screen keeps its state.
 */
export function WithStorageBanners({ children }: { children: ReactNode }) {
  const saving = useStorageStatusStore((s) => s.saving);
  const readOnly = useReadOnlyRecords();
  const shown = saving !== 'ok' || readOnly;
  return (
    <div className={shown ? 'flex h-svh flex-col' : undefined}>
      {saving !== 'ok' && (
        <p role="alert" className={`${BANNER} bg-coral`}>
          <strong>{SAVE_FAULT_HEADING}</strong> {SAVE_FAULT_REASONS[saving]}
        </p>
      )}
      {readOnly && (
        <p role="alert" className={`${BANNER} bg-violet`}>
          {NEWER_RELEASE_MESSAGE}
        </p>
      )}
      <div className={shown ? 'min-h-0 flex-1 overflow-y-auto' : undefined}>{children}</div>
    </div>
  );
}
