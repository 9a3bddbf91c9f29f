import { useState } from 'react';
import type { Lesson } from '../types';
import { ACTION_BUTTON, AuthoringDialog } from './AuthoringDialog';
import { choosePictureFile } from '../../bridge/plugins';
import { useAfterGesture } from '../../ui/presses/gestureEnd';
import {
  deleteAudioAsset,
  deleteImageAsset,
  generateAudioAsset,
  generateImageAsset,
  uploadImageAsset,
} from './hostCommands';
import { iconSections, Section } from './IconSections';
import {
  applyEdit,
  assetTarget,
  narrationText,
  screenItem,
  withItemChange,
  type LessonSink,
  type ScreenRef,
} from './lessonEdits';
import { IMAGE_ITEM_TYPES, itemImageCount } from './mediaTypes';
import { useCommandRunner } from './useCommandRunner';

// Every failure of the narration section falls back to this one message.
const NARRATION_FAILED = 'Tạo giọng đọc thất bại';

export interface MediaEditorProps extends LessonSink {
  lesson: Lesson;
  at: ScreenRef;
  onClose: () => void;
}

/** The screen's narration clip, picture and icons; every success replays the screen. */
export function MediaEditor({ lesson, at, onClose, ...sink }: MediaEditorProps) {
  const [pictureIndex, setPictureIndex] = useState(0);
  const [prompt, setPrompt] = useState('');
  const { busy, error, run } = useCommandRunner();
  const afterGesture = useAfterGesture();
  const item = screenItem(lesson, at);
  const target = assetTarget(lesson, at);
  const count = item ? itemImageCount(item) : null;
  const pairIndex = count === null ? null : pictureIndex;
  const takesPicture = at.explore || (item !== null && IMAGE_ITEM_TYPES.has(item.type));
  const icons = item
    ? iconSections(item, (change) => applyEdit(withItemChange(lesson, at, change), sink))
    : [];

  const act = (work: () => Promise<unknown>, fallback: string) =>
    void run(async () => {
      await work();
      sink.onReload();
    }, fallback);
  const upload = () =>
    void run(async () => {
      const path = await afterGesture(choosePictureFile);
      if (path === null) return;
      await uploadImageAsset(target, pairIndex, path);
      sink.onReload();
    }, 'Upload ảnh thất bại');
  const narration = narrationText(lesson, at);

  return (
    <AuthoringDialog title="🖼️ Sửa ảnh & âm thanh câu đang test (chỉ dev)" error={error}>
      <Section title="🔊 Giọng đọc">
        <p className="rounded-xl bg-paper p-2 text-sm">{narration}</p>
        <div className="flex flex-wrap gap-2">
          <button
            type="button"
            disabled={busy}
            onClick={() => act(() => generateAudioAsset(target, narration), NARRATION_FAILED)}
            className={ACTION_BUTTON}
          >
            {busy ? 'Đang xử lý...' : '🔊 Tạo giọng đọc AI mới'}
          </button>
          <button
            type="button"
            disabled={busy}
            onClick={() => act(() => deleteAudioAsset(target), NARRATION_FAILED)}
            className={ACTION_BUTTON}
          >
            {busy ? 'Đang xử lý...' : '🗑️ Chỉ xoá (đọc máy)'}
          </button>
        </div>
      </Section>
      {takesPicture && (
        <Section title="🖼️ Ảnh minh hoạ (AI)">
          {count !== null && (
            <div className="flex flex-wrap gap-2">
              {Array.from({ length: count }, (_, i) => (
                <button
                  key={i}
                  type="button"
                  aria-pressed={i === pictureIndex}
                  onClick={() => setPictureIndex(i)}
                  className={`${ACTION_BUTTON} aria-pressed:bg-sky aria-pressed:text-white`}
                >
                  Ảnh #{i}
                </button>
              ))}
            </div>
          )}
          <textarea
            placeholder="Mô tả cảnh cần vẽ (tiếng Việt) để sinh ảnh AI..."
            value={prompt}
            rows={3}
            onChange={(event) => setPrompt(event.target.value)}
            className="rounded-xl border-2 p-2"
          />
          <div className="flex flex-wrap gap-2">
            <button
              type="button"
              disabled={busy || prompt.trim() === ''}
              onClick={() =>
                act(() => generateImageAsset(target, pairIndex, prompt), 'Tạo ảnh thất bại')
              }
              className={ACTION_BUTTON}
            >
              ✨ Tạo ảnh AI mới
            </button>
            <button type="button" disabled={busy} onClick={upload} className={ACTION_BUTTON}>
              📤 Upload ảnh có sẵn
            </button>
            <button
              type="button"
              disabled={busy}
              onClick={() => act(() => deleteImageAsset(target, pairIndex), 'Xoá ảnh thất bại')}
              className={ACTION_BUTTON}
            >
              🗑️ Xoá ảnh
            </button>
          </div>
        </Section>
      )}
      {icons}
      {!takesPicture && icons.length === 0 && <p>Dạng câu này không có ảnh minh hoạ.</p>}
      <div>
        <button type="button" onClick={onClose} className={ACTION_BUTTON}>
          Đóng
        </button>
      </div>
    </AuthoringDialog>
  );
}
