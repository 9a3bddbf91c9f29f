import { ErrorLine } from './ErrorLine';
import {
  LibraryGate,
  LibraryRow,
  SMALL_BUTTON,
  SvgMarkup,
  useFreshSvgLibrary,
} from './iconLibrary';
import { useCommandRunner } from './useCommandRunner';

export interface SvgIconListPickerProps {
  svgKeys: readonly string[];
  /** Stores the whole new list; a rejection is shown under the icons. */
  onSave: (keys: string[]) => Promise<void>;
}

const swapped = (keys: readonly string[], i: number, j: number): string[] => {
  const next = [...keys];
  [next[i], next[j]] = [next[j]!, next[i]!];
  return next;
};

const MOVE_BUTTON = 'rounded px-1 text-sm disabled:opacity-30';

/** An ordered list of library icons: append, move, remove; every change is saved whole. */
export function SvgIconListPicker({ svgKeys, onSave }: SvgIconListPickerProps) {
  const library = useFreshSvgLibrary();
  const { busy, error, run } = useCommandRunner();
  const save = (keys: string[]) => void run(() => onSave(keys), 'Lưu thất bại');
  const last = svgKeys.length - 1;
  return (
    <LibraryGate library={library}>
      {(entries) => (
        <div className="flex flex-col gap-2">
          <p className="text-sm font-semibold">
            🖼 Chọn 1 hoặc nhiều ảnh có sẵn (SVG) — bấm để thêm vào cuối dãy, có thể ghép nhiều hình
            để hiện 1 số/1 cụm
          </p>
          {svgKeys.length > 0 && (
            <div className="flex flex-wrap items-center gap-2">
              <ol aria-label="Dãy icon" className="flex flex-wrap gap-2">
                {svgKeys.map((key, i) => {
                  const entry = entries.find((e) => e.key === key);
                  return (
                    <li
                      key={`${i}-${key}`}
                      data-key={key}
                      className="flex flex-col items-center rounded-lg bg-white p-1"
                    >
                      {entry ? (
                        <SvgMarkup svg={entry.svg} size={32} />
                      ) : (
                        <span className="text-xs">{key}</span>
                      )}
                      <span className="flex">
                        <button
                          type="button"
                          title="Chuyển sang trái"
                          disabled={busy || i === 0}
                          onClick={() => save(swapped(svgKeys, i, i - 1))}
                          className={MOVE_BUTTON}
                          style={SMALL_BUTTON}
                        >
                          ‹
                        </button>
                        <button
                          type="button"
                          title="Xoá icon này"
                          disabled={busy}
                          onClick={() => save(svgKeys.filter((_, k) => k !== i))}
                          className={MOVE_BUTTON}
                          style={SMALL_BUTTON}
                        >
                          ✕
                        </button>
                        <button
                          type="button"
                          title="Chuyển sang phải"
                          disabled={busy || i === last}
                          onClick={() => save(swapped(svgKeys, i, i + 1))}
                          className={MOVE_BUTTON}
                          style={SMALL_BUTTON}
                        >
                          ›
                        </button>
                      </span>
                    </li>
                  );
                })}
              </ol>
              <button
                type="button"
                disabled={busy}
                onClick={() => save([])}
                className="rounded-lg px-2 text-sm underline disabled:opacity-50"
              >
                Xoá hết
              </button>
            </div>
          )}
          <LibraryRow entries={entries} disabled={busy} onPick={(key) => save([...svgKeys, key])} />
          <ErrorLine error={error} />
        </div>
      )}
    </LibraryGate>
  );
}
