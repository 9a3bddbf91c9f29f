import { ErrorLine } from './ErrorLine';
import { IconChoice, LibraryGate, LibraryRow, useFreshSvgLibrary } from './iconLibrary';
import { useCommandRunner } from './useCommandRunner';

export interface SvgIconPickerProps {
  svgKey: string | null | undefined;
  /** Stores the choice; a rejection is shown under the icons. */
  onSave: (key: string | null) => Promise<void>;
}

/** One icon of the library, or none. */
export function SvgIconPicker({ svgKey, onSave }: SvgIconPickerProps) {
  const library = useFreshSvgLibrary();
  const { busy, error, run } = useCommandRunner();
  const choose = (key: string | null) => void run(() => onSave(key), 'Lưu thất bại');
  return (
    <LibraryGate library={library}>
      {(entries) => (
        <div className="flex flex-col gap-2">
          <p className="text-sm font-semibold">🖼 Chọn ảnh có sẵn (SVG)</p>
          <LibraryRow entries={entries} chosen={svgKey ?? null} disabled={busy} onPick={choose}>
            <IconChoice
              title="Không dùng SVG"
              chosen={!svgKey}
              disabled={busy}
              onClick={() => choose(null)}
            >
              ⛔
            </IconChoice>
          </LibraryRow>
          <ErrorLine error={error} />
        </div>
      )}
    </LibraryGate>
  );
}
