import { useRef, useState } from 'react';
import { GRADES, type Grade } from '../../content/curriculum';
import { useProgressStore } from '../../stores/progressStore';
import { useActiveProfile } from '../../stores/activeProfile';
import { useSavesKept } from '../../stores/saveHealth';
import { CertificateModal } from '../../ui/certificate/CertificateModal';
import { ZoomableMascot } from '../../ui/Mascot';
import { StorageNotices, useStorageNoticeShown } from '../../ui/StorageNotices';
import { DailyQuestCard } from './DailyQuestCard';
import { DefaultGradePrompt } from './DefaultGradePrompt';
import { HomeSidebar } from './HomeSidebar';
import type { HomeNavAction } from '../../app/screenRegistry';
import { LessonMap } from './LessonMap';
import { SmartReviewCard } from './SmartReviewCard';
import { TutorialModal } from './TutorialModal';
import { useCertificateTrigger } from './useCertificateTrigger';
import { useHomeScrolling } from './useHomeScrolling';
import { formatNumber } from '../../lib/digitGroups';
import { themeColor, themeDeepColor, themeTextFill } from '../../styles/themeColors';

export type HomeScreenProps = Record<HomeNavAction, () => void> & {
  onPlay: (lessonId: string) => void;
  onSwitchProfile: () => void;
};

export function HomeScreen(props: HomeScreenProps) {
  const { onPlay, onSwitchProfile } = props;
  const defaultGrade = useProgressStore((s) => s.defaultGrade);
  const streakDays = useProgressStore((s) => s.streakDays);
  const [grade, setGrade] = useState<Grade>(() => defaultGrade as Grade);
  const [promptGrade, setPromptGrade] = useState<Grade | null>(null);
  const [tutorialLesson, setTutorialLesson] = useState<string | null>(null);
  const main = useRef<HTMLElement>(null);
  const cards = useRef<HTMLDivElement>(null);
  const scrolling = useHomeScrolling(main, cards, grade);
  const { certificateGrade, closeCertificate } = useCertificateTrigger();
  const profile = useActiveProfile();
  const savesKept = useSavesKept();
  const noticeShown = useStorageNoticeShown();

  const openLesson = (lessonId: string) => {
    const { tutorialShown, lessons } = useProgressStore.getState();
    if (!tutorialShown && Object.keys(lessons).length === 0) setTutorialLesson(lessonId);
    else onPlay(lessonId);
  };

  const startAfterTutorial = () => {
    useProgressStore.getState().markTutorialShown();
    const lessonId = tutorialLesson;
    setTutorialLesson(null);
    if (lessonId) onPlay(lessonId);
  };

  // The prompt promises the grade next time, which only a kept save can do.
  const chooseGrade = (g: Grade) => {
    setGrade(g);
    if (savesKept && g !== useProgressStore.getState().defaultGrade) setPromptGrade(g);
  };

  return (
    <div className="flex h-screen-area" style={{ background: themeColor.paperMuted }}>
      <HomeSidebar actions={props} onSwitchProfile={onSwitchProfile} />
      <main
        ref={main}
        onScroll={scrolling.onScroll}
        className="flex flex-1 flex-col gap-6 overflow-y-auto p-6"
      >
        <header className="flex items-center gap-4 rounded-3xl bg-white p-4 shadow">
          <ZoomableMascot size={96} />
          <h1 className="flex-1 text-2xl font-bold" style={{ color: themeColor.violet }}>
            {`Chào ${profile.name}! Hôm nay mình học gì nhỉ? 🎉`}
          </h1>
          <div
            data-testid="streak"
            className="flex flex-col items-center rounded-2xl px-4 py-2"
            style={themeTextFill.sun}
          >
            <span>🔥</span>
            <span className="text-3xl font-bold">{formatNumber(streakDays)}</span>
            <span className="text-sm">ngày liên tiếp</span>
          </div>
        </header>
        <div ref={cards} className="flex flex-col gap-6">
          <DailyQuestCard />
          <SmartReviewCard onPlay={onPlay} />
        </div>
        <div role="tablist" className="flex gap-2">
          {GRADES.map((g) => (
            <button
              key={g}
              type="button"
              role="tab"
              aria-selected={g === grade}
              onClick={() => chooseGrade(g)}
              className={`rounded-2xl px-5 font-bold ${g === grade ? 'text-white' : 'bg-white opacity-70'}`}
              style={g === grade ? { background: themeDeepColor.violet } : undefined}
            >
              {`Lớp ${g}`}
            </button>
          ))}
        </div>
        <LessonMap grade={grade} onOpen={openLesson} registerButton={scrolling.registerButton} />
      </main>
      <StorageNotices />
      {tutorialLesson && <TutorialModal onStart={startAfterTutorial} />}
      {certificateGrade !== null && !noticeShown && (
        <CertificateModal grade={certificateGrade} onClose={closeCertificate} />
      )}
      {scrolling.showTop && (
        <button
          type="button"
          title="Lên đầu trang"
          aria-label="Lên đầu trang"
          onClick={scrolling.scrollToTop}
          className="fixed right-6 bottom-6 z-40 h-16 w-16 rounded-full text-2xl text-white shadow"
          style={{ background: themeColor.violet }}
        >
          ⬆️
        </button>
      )}
      {promptGrade !== null && (
        <DefaultGradePrompt
          grade={promptGrade}
          onDismiss={() => setPromptGrade(null)}
          onKeep={() => {
            useProgressStore.getState().setDefaultGrade(promptGrade);
            setPromptGrade(null);
          }}
        />
      )}
    </div>
  );
}
