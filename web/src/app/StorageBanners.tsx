// Tells the family, on every screen, when what the child does is not being
// kept: saves that do not reach the disk, or records a later release wrote.
import type { ReactNode } from 'react';
import { useReadOnlyRecords, useSaveFault } from '../stores/saveHealth';
import type { UnsavedCause } from '../stores/storageWatch';

export const SAVE_FAULT_HEADING = 'Không lưu được tiến độ học của bé.';

export const SAVE_FAULT_REASONS: Record<UnsavedCause, string> = {
  disk_full:
    'Ổ đĩa của máy đã đầy nên ứng dụng không ghi thêm được. Hãy xoá bớt những tệp không cần dùng (và dọn thùng rác) để máy có thêm chỗ trống. Những gì bé học từ lúc này có thể mất khi tắt ứng dụng.',
  read_only:
    'Thư mục dữ liệu của ứng dụng đang chỉ cho đọc, không cho ghi. Hãy cho phép ghi vào thư mục này (hoặc nhờ người rành máy tính giúp). Những gì bé học từ lúc này có thể mất khi tắt ứng dụng.',
  // The page's own storage is full.
  refused:
    'Phần bộ nhớ ứng dụng dành cho dữ liệu học tập đã đầy nên lần lưu vừa rồi không ghi được. Những gì bé học từ lúc này có thể mất khi tắt ứng dụng.',
};

export const NEWER_RELEASE_MESSAGE =
  'Dữ liệu của bé được lưu bởi một phiên bản mới hơn của ứng dụng, nên phiên bản này không hiển thị và không lưu tiến độ của bé (những gì bé làm bây giờ sẽ không được giữ lại). Dữ liệu cũ vẫn còn nguyên. Hãy cài phiên bản mới nhất của ứng dụng rồi mở lại.';

const BANNER = 'm-0 shrink-0 px-6 py-3 text-white shadow';

/**
 * The screen below the banners. While one shows, the banners take their own
 * rows and the screen fills the room left below them (its outer layout sizes
 * itself with the screen-area utilities, and a lesson item fits itself to it),
 * scrolling there if it must; the elements stay the same either way, so the
 * screen keeps its state.
 */
export function WithStorageBanners({ children }: { children: ReactNode }) {
  const fault = useSaveFault();
  const readOnly = useReadOnlyRecords();
  const shown = fault !== null || readOnly;
  return (
    <div className={shown ? 'flex h-svh flex-col' : undefined}>
      {fault !== null && (
        <p role="alert" className={`${BANNER} bg-coral-deep`}>
          <strong>{SAVE_FAULT_HEADING}</strong> {SAVE_FAULT_REASONS[fault]}
        </p>
      )}
      {readOnly && (
        <p role="alert" className={`${BANNER} bg-violet-deep`}>
          {NEWER_RELEASE_MESSAGE}
        </p>
      )}
      <div
        data-screen-area={shown ? 'below-banners' : 'window'}
        className={shown ? 'min-h-0 flex-1 overflow-y-auto [--screen-area:100%]' : undefined}
      >
        {children}
      </div>
    </div>
  );
}
