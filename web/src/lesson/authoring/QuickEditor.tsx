import { useState } from 'react';
import { MarkdownLite } from '../MarkdownLite';
import type { Lesson } from '../types';
import { ACTION_BUTTON, AuthoringDialog } from './AuthoringDialog';
import { deleteAudioAsset } from './hostCommands';
import {
  applyEdit,
  assetTarget,
  withScreenContent,
  type LessonSink,
  type ScreenRef,
} from './lessonEdits';
import { useCommandRunner } from './useCommandRunner';

export interface QuickEditorProps extends LessonSink {
  lesson: Lesson;
  at: ScreenRef;
  /** The JSON the editor opens with. */
  initialText: string;
  onClose: () => void;
}

const EXPLORE_FIELDS = [
  ['audio', 'Giọng đọc (audio, đọc thành tiếng)'],
  [
    'giai_thich',
    'Chữ hiện trên màn hình (giai_thich, KHÔNG đọc thành tiếng) — dán/gõ trực tiếp, hỗ trợ dòng trống = ngắt đoạn, "- " đầu dòng = gạch đầu dòng, **chữ** = in đậm.',
  ],
  ['visual', 'Prompt sinh ảnh (visual)'],
] as const;

type ExploreFields = Record<(typeof EXPLORE_FIELDS)[number][0], string> & Record<string, unknown>;

/** The explore content in the text, when it parses with its three texts. */
function exploreFields(text: string): ExploreFields | null {
  try {
    const value: unknown = JSON.parse(text);
    if (typeof value !== 'object' || value === null || Array.isArray(value)) return null;
    const record = value as Record<string, unknown>;
    return EXPLORE_FIELDS.every(([name]) => typeof record[name] === 'string')
      ? (record as ExploreFields)
      : null;
  } catch {
    return null;
  }
}

/** The edit text after one of the three boxes changed. */
export const withExploreField = (fields: ExploreFields, name: string, value: string): string =>
  JSON.stringify({ ...fields, [name]: value }, null, 2);

const INVALID_JSON = 'JSON không hợp lệ — kiểm tra lại dấu ngoặc/phẩy.';

/** The current item's JSON (or the explore step's content), saved and replayed at once. */
export function QuickEditor({ lesson, at, initialText, onClose, ...sink }: QuickEditorProps) {
  const [text, setText] = useState(initialText);
  const { busy, error, setError, run } = useCommandRunner();
  const fields = at.explore ? exploreFields(text) : null;

  const save = () => {
    let value: unknown;
    try {
      value = JSON.parse(text);
    } catch {
      setError(INVALID_JSON);
      return;
    }
    void run(async () => {
      await applyEdit(withScreenContent(lesson, at, value), sink);
      onClose();
    }, 'Lưu thất bại');
  };
  const deleteAudio = () =>
    void run(async () => {
      await deleteAudioAsset(assetTarget(lesson, at));
      sink.onReload();
    }, 'Xoá audio thất bại');

  return (
    <AuthoringDialog title="🛠️ Sửa nhanh câu đang test (chỉ dev)" error={error}>
      <p className="text-sm">
        Sửa JSON bên dưới rồi lưu — áp dụng NGAY tại câu này, không cần thoát bài/sinh lại. Chỉ dùng
        khi test, KHÔNG có trong bản chính thức.
        {at.explore &&
          ' Màn khám phá: giai_thich nhận dòng trống = ngắt đoạn, "- " đầu dòng = gạch đầu dòng, **chữ** = in đậm, {{a/b}} = phân số.'}
      </p>
      {fields ? (
        <>
          {EXPLORE_FIELDS.map(([name, label]) => (
            <label key={name} className="flex flex-col gap-1 text-sm font-semibold">
              {label}
              <textarea
                value={fields[name]}
                rows={name === 'giai_thich' ? 6 : 3}
                onChange={(event) => setText(withExploreField(fields, name, event.target.value))}
                className="rounded-xl border-2 p-2 font-normal"
              />
            </label>
          ))}
          <p className="text-sm font-semibold">👁️ Xem trước (hiện trên màn hình bé):</p>
          <div data-testid="explore-preview" className="rounded-xl bg-paper p-3">
            <MarkdownLite text={fields.giai_thich} />
          </div>
        </>
      ) : (
        <textarea
          aria-label="JSON"
          value={text}
          rows={16}
          spellCheck={false}
          onChange={(event) => setText(event.target.value)}
          className="rounded-xl border-2 p-2 font-mono text-sm"
        />
      )}
      <div className="flex flex-wrap gap-2">
        <button type="button" disabled={busy} onClick={save} className={ACTION_BUTTON}>
          {busy ? 'Đang lưu...' : '💾 Lưu & áp dụng ngay'}
        </button>
        <button type="button" disabled={busy} onClick={deleteAudio} className={ACTION_BUTTON}>
          🗑️ Xoá audio cũ (đọc bằng giọng máy)
        </button>
        <button type="button" onClick={onClose} className={ACTION_BUTTON}>
          Huỷ
        </button>
      </div>
    </AuthoringDialog>
  );
}
