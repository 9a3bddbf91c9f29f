// The authoring side of the lesson player, loaded as its own chunk and only in
// authoring mode: two header buttons and the dialogs they open.
import { useState } from 'react';
import type { PlayerScreenEntry } from '../flattenScreens';
import type { Lesson } from '../types';
import { screenContent, screenRefOf, type LessonSink, type ScreenRef } from './lessonEdits';
import { MediaEditor } from './MediaEditor';
import { QuickEditor } from './QuickEditor';
import panelStyles from './authoring.css?inline';

// The panels' utilities travel inside this chunk, so the learner style sheet
// (and the main chunk's preload list) stay as they are.
document.head.append(Object.assign(document.createElement('style'), { textContent: panelStyles }));

export interface AuthoringPanelsProps extends LessonSink {
  lesson: Lesson;
  /** The screen on show; the dialogs act on the one they were opened on. */
  entry: PlayerScreenEntry;
}

const HEADER_BUTTON = 'min-h-12 shrink-0 rounded-2xl bg-paper px-3 text-sm font-semibold';

export default function AuthoringPanels({ lesson, entry, ...sink }: AuthoringPanelsProps) {
  const [quick, setQuick] = useState<{ text: string; at: ScreenRef } | null>(null);
  const [media, setMedia] = useState<ScreenRef | null>(null);

  const openQuickEditor = () => {
    const at = screenRefOf(entry);
    setQuick({ text: JSON.stringify(screenContent(lesson, at), null, 2) ?? '', at });
  };

  return (
    <>
      <button type="button" onClick={openQuickEditor} className={HEADER_BUTTON}>
        🛠️ Sửa nhanh
      </button>
      <button type="button" onClick={() => setMedia(screenRefOf(entry))} className={HEADER_BUTTON}>
        🖼️ Ảnh & âm thanh
      </button>
      {quick && (
        <QuickEditor
          lesson={lesson}
          at={quick.at}
          initialText={quick.text}
          onClose={() => setQuick(null)}
          {...sink}
        />
      )}
      {media && <MediaEditor lesson={lesson} at={media} onClose={() => setMedia(null)} {...sink} />}
    </>
  );
}
