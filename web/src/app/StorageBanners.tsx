// Tells the family, on every screen, when what the child does is not being
// kept: saves that do not reach the disk, or records a later release wrote.
import { useState, useSyncExternalStore, type ReactNode } from 'react';
import { useReadOnlyRecords, useSaveFault } from '../stores/saveHealth';
import type { UnsavedCause } from '../stores/keeping/storageWatch';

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

// As tall as the style sheet's short-screen variant: both full texts there
// would leave a screen too little room.
const SHORT_WINDOW = '(max-height: 47.5rem)';

const shortWindowQuery = () =>
  typeof window.matchMedia === 'function' ? window.matchMedia(SHORT_WINDOW) : null;

function subscribeShortWindow(changed: () => void) {
  const query = shortWindowQuery();
  query?.addEventListener('change', changed);
  return () => query?.removeEventListener('change', changed);
}

const isShortWindow = () => shortWindowQuery()?.matches ?? false;

/**
 * The screen below the banners. While one shows, the banners take their own
 * rows and the screen fills the room left below them (its outer layout sizes
 * itself with the screen-area utilities, and a lesson item fits itself to it),
 * scrolling there if it must; the elements stay the same either way, so the
 * screen keeps its state. `compact` (while a lesson runs), or both banners in
 * a short window, keep each banner to one line whose full text opens over the
 * screen, so the screen keeps its room.
 */
export function WithStorageBanners({
  compact = false,
  children,
}: {
  compact?: boolean;
  children: ReactNode;
}) {
  const fault = useSaveFault();
  const readOnly = useReadOnlyRecords();
  const shown = fault !== null || readOnly;
  const shortWindow = useSyncExternalStore(subscribeShortWindow, isShortWindow);
  const oneLine = compact || (fault !== null && readOnly && shortWindow);
  // One banner open at a time, so its text is never under the other's; the
  // full banners close it, so the next lesson starts with none open.
  const [opened, setOpened] = useState<'fault' | 'release' | null>(null);
  if (!oneLine && opened !== null) setOpened(null);
  const banner = (name: 'fault' | 'release', tone: string, text: ReactNode) =>
    oneLine ? (
      <OneLineBanner
        tone={tone}
        open={opened === name}
        onOpen={(open) => setOpened(open ? name : null)}
      >
        {text}
      </OneLineBanner>
    ) : (
      <p role="alert" className={`${BANNER} ${tone}`}>
        {text}
      </p>
    );
  return (
    <div className={shown ? 'flex h-svh flex-col' : undefined}>
      {fault !== null &&
        banner(
          'fault',
          'bg-coral-deep',
          <>
            <strong>{SAVE_FAULT_HEADING}</strong> {SAVE_FAULT_REASONS[fault]}
          </>,
        )}
      {readOnly && banner('release', 'bg-violet-deep', NEWER_RELEASE_MESSAGE)}
      <div
        data-screen-area={shown ? 'below-banners' : 'window'}
        className={shown ? 'min-h-0 flex-1 overflow-y-auto [--screen-area:100%]' : undefined}
      >
        {children}
      </div>
    </div>
  );
}

interface OneLineBannerProps {
  tone: string;
  open: boolean;
  onOpen: (open: boolean) => void;
  children: ReactNode;
}

/**
 * One line of the banner, a button that opens its whole text over the screen
 * below and closes it again (Escape too). The text is there once, cut short or
 * whole, so the alert still announces all of it.
 */
function OneLineBanner({ tone, open, onOpen, children }: OneLineBannerProps) {
  return (
    <div role="alert" className="relative h-11 shrink-0">
      <button
        type="button"
        aria-expanded={open}
        onClick={() => onOpen(!open)}
        onKeyDown={(event) => {
          if (event.key === 'Escape') onOpen(false);
        }}
        className={`absolute inset-x-0 top-0 flex min-h-11 w-full items-start gap-3 px-6 py-2.5 text-left text-white shadow focus-visible:outline-3 focus-visible:-outline-offset-4 focus-visible:outline-white ${tone} ${open ? 'z-20' : 'z-10'}`}
      >
        <span className={`min-w-0 flex-1 ${open ? '' : 'truncate'}`}>{children}</span>
        <svg
          aria-hidden="true"
          viewBox="0 0 16 16"
          className={`mt-1 size-4 shrink-0 ${open ? 'rotate-180' : ''}`}
        >
          <path d="M3 6l5 5 5-5" fill="none" stroke="currentColor" strokeWidth="2.5" />
        </svg>
      </button>
    </div>
  );
}
