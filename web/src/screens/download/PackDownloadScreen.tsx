import { useEffect } from 'react';
import { FailureText } from '../../ui/FailureText';
import { ProgressBar } from '../../ui/ProgressBar';
import { allReady, statusOf, type PackDownloadStatus } from './packDownloadState';
import { usePackDownload } from './usePackDownload';
import { themeColor } from '../../styles/themeColors';

export interface PackDownloadScreenProps {
  baseUrl: string;
  onAllReady: () => void;
}

const STATUS_TEXT: Record<PackDownloadStatus, string> = {
  ready: '✅ Đã sẵn sàng',
  downloading: '⬇️ Đang tải...',
  pending: 'Chưa tải',
  error: '❌ Lỗi',
};

export function PackDownloadScreen({ baseUrl, onAllReady }: PackDownloadScreenProps) {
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
  const nothingToDo = state.entries.every((e) => statusOf(state, e.grade) === 'ready');
  return (
    // The list scrolls on its own so the button stays in view on a short window.
    <main
      className="flex h-screen-area flex-col items-center gap-6 p-8"
      style={{ background: themeColor.paperMuted }}
    >
      <h2 className="text-3xl font-bold">📦 Tải gói nội dung</h2>
      {state.errorText && (
        <p role="alert" className="max-w-md text-center text-red-500">
          <FailureText text={state.errorText} />
        </p>
      )}
      {state.errorText && !state.busy && (
        <button
          type="button"
          onClick={state.openingFailed ? retryOpening : () => void downloadAll()}
          className="rounded-2xl bg-white px-8 text-xl font-bold shadow transition active:scale-95"
          style={{ color: themeColor.violet }}
        >
          Thử lại
        </button>
      )}
      <ul className="-my-2 flex min-h-0 w-[calc(100%+1rem)] max-w-[29rem] flex-col gap-4 overflow-y-auto p-2">
        {state.entries.map((entry) => {
          const percent = state.progress[entry.grade] ?? 0;
          return (
            <li
              key={entry.grade}
              data-testid={`pack-${entry.grade}`}
              className="flex flex-col gap-1 rounded-2xl bg-white p-4 shadow"
            >
              <div className="flex items-center justify-between">
                <span className="font-bold">Lớp {entry.grade}</span>
                <span className="text-sm text-gray-500">
                  {STATUS_TEXT[statusOf(state, entry.grade)]}
                </span>
              </div>
              <ProgressBar
                percent={percent}
                label={`Lớp ${entry.grade}`}
                trackClassName="h-3 w-full bg-gray-200"
              />
            </li>
          );
        })}
      </ul>
      <button
        type="button"
        onClick={() => void downloadAll()}
        disabled={state.busy || nothingToDo}
        className="rounded-2xl px-8 text-xl font-bold text-white shadow transition active:scale-95 disabled:opacity-50"
        style={{ background: themeColor.violet }}
      >
        {state.busy ? 'Đang tải tất cả...' : 'Tải tất cả'}
      </button>
    </main>
  );
}
