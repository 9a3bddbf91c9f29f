import { useEffect, type ReactNode } from 'react';
import { FailureText } from '../../ui/FailureText';
import { ProgressBar } from '../../ui/ProgressBar';
import { allReady, mainButton, statusOf, type PackDownloadStatus } from './packDownloadState';
import { packGradeName } from './packGradeName';
import { usePackDownload } from './usePackDownload';
import { themeColor, themeDeepColor } from '../../styles/themeColors';

export interface PackDownloadScreenProps {
  /** The content server's base URL; empty when the page has none. */
  baseUrl: string;
  onAllReady: () => void;
}

const STATUS_TEXT: Record<PackDownloadStatus, string> = {
  ready: '✅ Đã sẵn sàng',
  downloading: '⬇️ Đang tải...',
  pending: 'Chưa tải',
  error: '❌ Lỗi',
};

export const NO_SERVER_TEXT =
  'Bản ứng dụng này không có máy chủ nội dung nên không tải được gói nội dung. Hãy cài lại ứng dụng hoặc liên hệ hỗ trợ.';

export function PackDownloadScreen({ baseUrl, onAllReady }: PackDownloadScreenProps) {
  // Without a server there is nothing to list or fetch, and no point in asking.
  if (baseUrl === '') {
    return (
      <DownloadPage>
        <ErrorLine>{NO_SERVER_TEXT}</ErrorLine>
      </DownloadPage>
    );
  }
  return <PackDownloadList baseUrl={baseUrl} onAllReady={onAllReady} />;
}

function PackDownloadList({ baseUrl, onAllReady }: PackDownloadScreenProps) {
  const { state, downloadAll, retryOpening } = usePackDownload(baseUrl);
  const everyReady = allReady(state);

  useEffect(() => {
    if (everyReady) onAllReady();
  }, [everyReady, state.entries, state.statuses, onAllReady]);

  if (state.loading) {
    return (
      <div className="flex min-h-screen-area items-center justify-center text-xl">
        Đang tải danh sách gói nội dung...
      </div>
    );
  }
  const button = mainButton(state);
  const busy = state.retrying || state.busy;
  return (
    <DownloadPage>
      {state.errorText && (
        <ErrorLine>
          <FailureText text={state.errorText} />
        </ErrorLine>
      )}
      <ul className="-my-2 flex min-h-0 w-[calc(100%+1rem)] max-w-[29rem] flex-col gap-4 overflow-y-auto p-2">
        {state.entries.map((entry) => {
          const status = statusOf(state, entry.grade);
          const name = packGradeName(entry.grade);
          return (
            <li
              key={entry.grade}
              data-testid={`pack-${entry.grade}`}
              className="flex flex-col gap-1 rounded-2xl bg-white p-4 shadow"
            >
              <div className="flex items-center justify-between">
                <span className="font-bold">{name}</span>
                <span className="text-sm text-gray-500">{STATUS_TEXT[status]}</span>
              </div>
              <ProgressBar
                percent={state.progress[entry.grade] ?? 0}
                failed={status === 'error'}
                label={name}
                trackClassName="h-3 w-full bg-gray-200"
              />
            </li>
          );
        })}
      </ul>
      <button
        type="button"
        onClick={
          button.press === 'reopen'
            ? retryOpening
            : () => void downloadAll(button.label === 'Thử lại')
        }
        disabled={button.press === null}
        aria-busy={busy}
        // Busy, it reads as plainly as ever: what it is doing is the news.
        className={`rounded-2xl px-8 text-xl font-bold text-white shadow transition active:scale-95 ${busy ? 'cursor-progress' : 'disabled:opacity-50'}`}
        style={{ background: themeDeepColor.violet }}
      >
        {button.label}
      </button>
    </DownloadPage>
  );
}

// The list scrolls on its own so the button stays in view on a short window.
function DownloadPage({ children }: { children: ReactNode }) {
  return (
    <main
      className="flex h-screen-area flex-col items-center gap-6 p-8"
      style={{ background: themeColor.paperMuted }}
    >
      <h2 className="text-3xl font-bold">📦 Tải gói nội dung</h2>
      {children}
    </main>
  );
}

function ErrorLine({ children }: { children: ReactNode }) {
  return (
    <p role="alert" className="max-w-md text-center text-coral-deep">
      {children}
    </p>
  );
}
