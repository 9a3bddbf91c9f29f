// Tells the family, on every screen, when what the child does is not being
// kept: saves that do not reach the disk, or records a later release wrote
// (any child's, from the first screen on, before a child is picked).
import { useCallback, useRef, useState, useSyncExternalStore, type ReactNode } from 'react';
import { createPortal } from 'react-dom';
import { useStore } from 'zustand';
import { useProfileStore } from '../stores/profileStore';
import { judgeRecord } from '../stores/records/recordConditions';
import { useSaveBannerCause, type SaveBannerCause } from '../stores/saveHealth';
import { browserStoreDeps } from '../stores/keeping/storeDeps';
import { textToRead } from '../stores/keeping/storeText';
import { BannerTextPlaceContext } from '../ui/BannerTextPlace';
import { heldRecords, newerReleaseText } from '../ui/newerReleaseText';
import { capitalized } from '../ui/sentenceParts';
import { APP_STORAGE_FULL } from '../ui/storageNoticeTexts';
import { OneLineBanner, OpenedBannerText } from './OneLineBanner';
import { useBannerDismissal } from './useBannerDismissal';

export const SAVE_FAULT_HEADING = 'Không lưu được tiến độ học của bé.';
// Saves still reach the disk then: only the run's copy of them is missing.
export const NO_COPY_HEADING = 'Chưa sao lưu được tiến độ học của bé.';

/** The names of the banners' opened texts, each for what it says. */
export const OPENED_TEXT_LABELS = {
  fault: 'Thông báo về việc lưu tiến độ học của bé',
  release: 'Thông báo về dữ liệu của phiên bản mới hơn',
} as const;

export const SAVE_FAULT_REASONS: Record<SaveBannerCause, string> = {
  disk_full:
    'Ổ đĩa của máy đã đầy nên ứng dụng không ghi thêm được. Hãy xoá bớt những tệp không cần dùng (và dọn thùng rác) để máy có thêm chỗ trống. Những gì bé học từ lúc này có thể mất khi tắt ứng dụng.',
  read_only:
    'Thư mục dữ liệu của ứng dụng đang chỉ cho đọc, không cho ghi. Hãy cho phép ghi vào thư mục này (hoặc nhờ người rành máy tính giúp). Những gì bé học từ lúc này có thể mất khi tắt ứng dụng.',
  // The page's own storage is full.
  refused: `${capitalized(APP_STORAGE_FULL)} nên lần lưu vừa rồi không ghi được. Những gì bé học từ lúc này có thể mất khi tắt ứng dụng.`,
  // The host could not take this run's copy of the store.
  no_copy:
    'Những gì bé học vẫn được lưu, nhưng lần mở này ứng dụng chưa tạo được bản sao lưu dữ liệu học tập của bé, nên nếu dữ liệu bị hỏng, những gì bé học từ lần sao lưu trước có thể không lấy lại được. Hãy đóng rồi mở lại ứng dụng; nếu vẫn thấy dòng này, hãy nhờ người rành máy tính xem thư mục learner-backups trong thư mục dữ liệu của ứng dụng.',
};

/**
 * What the newer-release banner says of the records held read-only, every
 * listed child's and the global ones; null while none is.
 */
function useNewerReleaseText(): string | null {
  const profiles = useProfileStore((s) => s.profiles);
  const scopes = useStore(browserStoreDeps.watch, (s) => s.newerScopes);
  if (scopes.length === 0) return null;
  const isNewer = (key: string) =>
    judgeRecord(key, textToRead(browserStoreDeps, key))?.condition === 'newer';
  const held = heldRecords(
    scopes,
    profiles.map((p) => p.id),
    isNewer,
  );
  if (held.newer.length === 0) return null;
  const nameOf = (id: string) => profiles.find((p) => p.id === id)?.name;
  return newerReleaseText(held, nameOf);
}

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

type BannerName = 'fault' | 'release';

interface Banner {
  name: BannerName;
  tone: string;
  text: ReactNode;
}

const openedTextId = (name: BannerName) => `storage-banner-text-${name}`;

/**
 * The screen below the banners. While one shows, the banners take their own
 * rows and the screen fills the room left below them (its outer layout sizes
 * itself with the screen-area utilities, and a lesson item fits itself to it),
 * scrolling there if it must; the elements stay the same either way, so the
 * screen keeps its state. `compact` (while a lesson runs), or both banners in
 * a short window, keep each banner to one line whose full text opens over the
 * top of the screen, below the screen's own top bar where it marks one
 * (BannerTextPlace), so the screen keeps its room and its way out.
 */
export function WithStorageBanners({
  compact = false,
  children,
}: {
  compact?: boolean;
  children: ReactNode;
}) {
  const fault = useSaveBannerCause();
  const newerRelease = useNewerReleaseText();
  const readOnly = newerRelease !== null;
  const shown = fault !== null || readOnly;
  const shortWindow = useSyncExternalStore(subscribeShortWindow, isShortWindow);
  const oneLine = compact || (fault !== null && readOnly && shortWindow);
  const banners: Banner[] = [];
  if (fault !== null)
    banners.push({
      name: 'fault',
      tone: 'bg-coral-deep',
      text: (
        <>
          <strong>{fault === 'no_copy' ? NO_COPY_HEADING : SAVE_FAULT_HEADING}</strong>{' '}
          {SAVE_FAULT_REASONS[fault]}
        </>
      ),
    });
  if (readOnly) banners.push({ name: 'release', tone: 'bg-violet-deep', text: newerRelease });
  // One text open at a time; the full banners close it, so the next lesson
  // starts with none open.
  const [opened, setOpened] = useState<BannerName | null>(null);
  const openBanner = oneLine ? banners.find((b) => b.name === opened) : undefined;
  if (opened !== null && openBanner === undefined) setOpened(null);
  const close = useCallback(() => setOpened(null), []);
  useBannerDismissal(openBanner !== undefined, close);
  const openers = useRef<Partial<Record<BannerName, HTMLButtonElement | null>>>({});
  const [place, setPlace] = useState<HTMLElement | null>(null);

  const openedText = openBanner && (
    <OpenedBannerText
      id={openedTextId(openBanner.name)}
      label={OPENED_TEXT_LABELS[openBanner.name]}
      tone={openBanner.tone}
      onClose={() => {
        close();
        openers.current[openBanner.name]?.focus();
      }}
    >
      {openBanner.text}
    </OpenedBannerText>
  );
  return (
    <BannerTextPlaceContext.Provider value={setPlace}>
      <div className={shown ? 'flex h-svh flex-col' : undefined}>
        {banners.map(({ name, tone, text }) =>
          oneLine ? (
            <OneLineBanner
              key={name}
              tone={tone}
              open={opened === name}
              textId={openedTextId(name)}
              onOpen={(open) => setOpened(open ? name : null)}
              opener={(button) => {
                openers.current[name] = button;
              }}
            >
              {text}
            </OneLineBanner>
          ) : (
            <p key={name} role="alert" className={`${BANNER} ${tone}`}>
              {text}
            </p>
          ),
        )}
        {openedText && place === null && <div className="relative z-20 mx-4">{openedText}</div>}
        <div
          data-screen-area={shown ? 'below-banners' : 'window'}
          className={shown ? 'min-h-0 flex-1 overflow-y-auto [--screen-area:100%]' : undefined}
        >
          {children}
        </div>
      </div>
      {openedText && place !== null && createPortal(openedText, place)}
    </BannerTextPlaceContext.Provider>
  );
}
