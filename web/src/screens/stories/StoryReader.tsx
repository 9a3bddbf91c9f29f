import { useCallback, useRef, useState } from 'react';
import { BackButton } from '../../ui/BackButton';
import { ONE_PRESS_PER_GESTURE } from '../../ui/presses/gestureGuard';
import { ColorButton } from '../../ui/ColorButton';
import { STORY_SPEEDS, type Story } from './story';
import { StoryPageView } from './StoryPageView';
import { useStoryPaging } from './useStoryPaging';
import { themeColor, themeDeepColor } from '../../styles/themeColors';

export interface StoryReaderProps {
  story: Story;
  onDone: () => void;
}

function SpeedPanel({ speed, onChoose }: { speed: number; onChoose: (speed: number) => void }) {
  return (
    <div
      role="group"
      aria-label="Tốc độ đọc"
      className="fixed top-6 right-6 z-20 flex items-center gap-2 rounded-2xl bg-white p-2 shadow"
    >
      <span aria-hidden="true">🐢🐇</span>
      {STORY_SPEEDS.map((value) => {
        const chosen = value === speed;
        return (
          <button
            key={value}
            type="button"
            aria-pressed={chosen}
            onClick={() => onChoose(value)}
            className="min-h-0 rounded-xl px-2 py-1 text-sm font-bold"
            style={{
              background: chosen ? themeDeepColor.violet : themeColor.paperMuted,
              color: chosen ? '#ffffff' : themeColor.ink,
            }}
          >
            {`${value}x`}
          </button>
        );
      })}
    </div>
  );
}

/** Reads a story page by page; each page turns by itself after its narration or its timer. */
export function StoryReader({ story, onDone }: StoryReaderProps) {
  const [speed, setSpeed] = useState(1);
  const { page, goTo, narrationEnded } = useStoryPaging(story.pages, speed);
  const count = story.pages.length;
  const onLast = page >= count - 1;
  // "Xong rồi! 🎉" takes the place of "Trang sau →" as a button of its own, so
  // that the rest of a double-click on "Trang sau →" presses nothing (the
  // page's gesture guard) and the story waits on its last page; the keyboard's
  // focus passes from the one to the other.
  const nextHadFocus = useRef(false);
  const nextButton = useCallback((next: HTMLButtonElement | null) => {
    if (!next) return;
    // Taken as it goes, while it is still on the page.
    return () => {
      nextHadFocus.current = next.ownerDocument.activeElement === next;
    };
  }, []);
  const doneButton = useCallback((done: HTMLButtonElement | null) => {
    if (done && nextHadFocus.current) done.focus();
    nextHadFocus.current = false;
  }, []);
  return (
    <main
      className="flex min-h-screen-area flex-col items-center gap-6 p-8 pt-28"
      style={{ background: themeColor.paperMuted }}
    >
      <BackButton fixed onClick={onDone} />
      <SpeedPanel speed={speed} onChoose={setSpeed} />
      <h1 className="text-center text-3xl font-bold" style={{ color: themeColor.violet }}>
        {story.title}
      </h1>
      {count > 0 && (
        <div className="w-full" style={{ perspective: 1200 }}>
          {/* A new element per page replays the flip. */}
          <div key={page} className="story-page-flip">
            <StoryPageView
              story={story}
              pageIndex={page}
              rate={speed}
              onEnded={() => narrationEnded(page)}
            />
          </div>
        </div>
      )}
      <p className="text-lg font-bold">{`Trang ${count === 0 ? 0 : page + 1}/${count}`}</p>
      {/* A page turn turns one page per press: the rest of a double-click on
          it would turn a page unseen. */}
      <div className="flex gap-4" {...ONE_PRESS_PER_GESTURE}>
        <button
          type="button"
          disabled={page === 0}
          onClick={() => goTo(page - 1)}
          className="rounded-2xl bg-white px-6 font-bold shadow disabled:opacity-40"
        >
          ← Trang trước
        </button>
        {onLast ? (
          <ColorButton key="done" color="mint" onClick={onDone} ref={doneButton}>
            Xong rồi! 🎉
          </ColorButton>
        ) : (
          <ColorButton key="next" color="violet" onClick={() => goTo(page + 1)} ref={nextButton}>
            Trang sau →
          </ColorButton>
        )}
      </div>
    </main>
  );
}
