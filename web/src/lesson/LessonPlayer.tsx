import { lazy, Suspense, useEffect, useLayoutEffect, useMemo, useRef, useState } from 'react';
import { authoringMode } from '../bridge';
import { BannerTextPlace } from '../ui/BannerTextPlace';
import { stopAllAudio } from './audio';
import { ExploreStep } from './ExploreStep';
import { flattenScreens } from './flattenScreens';
import { canPlay, ItemRenderer } from './items/ItemRenderer';
import { PictureProbeHold } from './kit/PictureProbeHold';
import { ShortScreenFit } from './kit/ShortScreenFit';
import { LessonNotFound } from './LessonNotFound';
import {
  completeScreen,
  leave,
  lessonScore,
  progressPercent,
  START,
  type TestResult,
} from './playerProgress';
import type { Lesson } from './types';

// Its own chunk, fetched only when a page in authoring mode shows a lesson.
const AuthoringPanels = lazy(() => import('./authoring/AuthoringPanels'));

export interface LessonPlayerProps {
  lesson: Lesson;
  /** The score, or null when no test item could be answered. */
  onFinish: (score: number | null) => void;
  onExit: () => void;
  /** Called by the authoring panels with the edited lesson they saved. */
  onLessonChange: (lesson: Lesson) => void;
}

/** Plays the lesson's screens in order, forward only, and reports the score once. */
export function LessonPlayer({ lesson, onFinish, onExit, onLessonChange }: LessonPlayerProps) {
  const screens = useMemo(() => flattenScreens(lesson), [lesson]);
  const [progress, setProgress] = useState(START);
  // Raised only by the authoring panels; part of every screen's identity.
  const [reloadCount, setReloadCount] = useState(0);
  const current = useRef(START);
  const finish = useRef(onFinish);
  useLayoutEffect(() => {
    finish.current = onFinish;
  });
  useEffect(() => () => stopAllAudio(), []);

  if (screens.length === 0) return <LessonNotFound onBack={onExit} />;

  const complete = (from: number, testResult: TestResult | null) => {
    const next = completeScreen(current.current, screens.length, from, testResult);
    if (next === current.current) return;
    current.current = next;
    stopAllAudio();
    setProgress(next);
    if (next.finished) finish.current(lessonScore(next.testResults));
  };

  const index = progress.index;
  const entry = screens[index];
  if (!entry) return null;
  const percent = progressPercent(index, screens.length);
  const key = `${entry.stepIndex}-${entry.kind === 'item' ? entry.itemIndex : 'kham_pha'}-${reloadCount}`;

  return (
    // As high as the room, so that a step's way forward is always in view.
    <main className="flex h-screen-area flex-col items-center bg-paper-muted p-4">
      <header className="flex w-full max-w-[42rem] items-center gap-4">
        <button
          type="button"
          aria-label="Thoát bài"
          onClick={() => {
            current.current = leave(current.current);
            stopAllAudio();
            onExit();
          }}
          className="min-h-16 min-w-16 rounded-2xl text-2xl"
        >
          ✕
        </button>
        <div
          role="progressbar"
          aria-valuenow={percent}
          aria-valuemin={0}
          aria-valuemax={100}
          className="h-4 flex-1 overflow-hidden rounded-full bg-paper"
        >
          <div
            className="h-full bg-mint transition-[width] duration-500"
            style={{ width: `${percent}%` }}
          />
        </div>
        {authoringMode && (
          <Suspense fallback={null}>
            <AuthoringPanels
              lesson={lesson}
              entry={entry}
              onLessonChange={onLessonChange}
              onReload={() => setReloadCount((count) => count + 1)}
            />
          </Suspense>
        )}
      </header>
      <BannerTextPlace className="w-full max-w-[42rem]" />
      <div className="flex min-h-0 w-full max-w-[42rem] flex-1 flex-col items-center justify-center-safe">
        {entry.kind === 'kham_pha' ? (
          <ExploreStep
            key={key}
            step={lesson.cac_buoc[entry.stepIndex]!}
            lessonId={lesson.lesson_id}
            stepIndex={entry.stepIndex}
            onContinue={() => complete(index, null)}
          />
        ) : (
          <ShortScreenFit key={key}>
            <PictureProbeHold>
              <ItemRenderer
                item={entry.item}
                lessonId={lesson.lesson_id}
                stepIndex={entry.stepIndex}
                itemIndex={entry.itemIndex}
                onSolved={(firstTry) =>
                  complete(
                    index,
                    !entry.isKiemTra ? null : canPlay(entry.item) ? firstTry : 'skipped',
                  )
                }
              />
            </PictureProbeHold>
          </ShortScreenFit>
        )}
      </div>
    </main>
  );
}
