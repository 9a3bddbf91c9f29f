// Shows the screen of the current router state and wires each callback to
// the next state. A screen whose code is still on its way leaves the current
// one in place until it is ready; home fetches the others' code when idle.
import { startTransition, Suspense, useEffect, type ReactNode } from 'react';
import { HomeScreen } from '../screens/home/HomeScreen';
import { prefetchWhenIdle } from './prefetchWhenIdle';
import { openLesson, show, type RouterState, type ScreenId } from './router';
import { SCREEN_CHUNKS, SCREEN_REGISTRY as S } from './screenRegistry';
import { StartupWaiting } from './StartupViews';

export interface RouterProps {
  state: RouterState;
  navigate: (next: RouterState) => void;
  /** The content server's base URL, for the parents' content update. */
  baseUrl: string;
}

type Go = (next: RouterState) => () => void;

// A JSX tag cannot name a hyphenated key.
const ProfilePicker = S['profile-picker'].Component;

const SCREENS: Record<Exclude<ScreenId, 'lesson'>, (go: Go, baseUrl: string) => ReactNode> = {
  home: homeScreen,
  shop: (go) => (
    <S.shop.Component onBack={go(show('home'))} onOpenCollection={go(show('collection'))} />
  ),
  collection: (go) => <S.collection.Component onBack={go(show('shop'))} />,
  achievements: (go) => <S.achievements.Component onBack={go(show('home'))} />,
  parent: (go, baseUrl) => <S.parent.Component onBack={go(show('home'))} baseUrl={baseUrl} />,
  meo: (go) => <S.meo.Component onBack={go(show('home'))} />,
  story: (go) => <S.story.Component onBack={go(show('home'))} />,
  minigame: (go) => <S.minigame.Component onBack={go(show('home'))} />,
  settings: (go) => <S.settings.Component onBack={go(show('home'))} />,
  'profile-picker': (go) => (
    <ProfilePicker onSelect={go(show('home'))} onOpenParent={go(show('parent'))} />
  ),
};

function homeScreen(go: Go) {
  return (
    <HomeScreen
      onPlay={(lessonId) => go(openLesson(lessonId))()}
      onOpenShop={go(show('shop'))}
      onOpenAchievements={go(show('achievements'))}
      onOpenParent={go(show('parent'))}
      onOpenMeo={go(show('meo'))}
      onOpenStory={go(show('story'))}
      onOpenMinigame={go(show('minigame'))}
      onOpenSettings={go(show('settings'))}
      onSwitchProfile={go(show('profile-picker'))}
    />
  );
}

export function Router({ state, navigate, baseUrl }: RouterProps) {
  const onHome = state.screen === 'home';
  useEffect(() => (onHome ? prefetchWhenIdle(SCREEN_CHUNKS) : undefined), [onHome]);
  // As a transition, a move keeps the current screen until the next one's code is in.
  const go: Go = (next) => () => startTransition(() => navigate(next));
  // The fallback only covers a first screen that is not home (the profile
  // picker), continuing the start-up's waiting view.
  return <Suspense fallback={<StartupWaiting />}>{screen(state, go, baseUrl)}</Suspense>;
}

function screen(state: RouterState, go: Go, baseUrl: string) {
  if (state.screen === 'lesson') {
    return (
      <S.lesson.Component
        key={state.lessonId}
        lessonId={state.lessonId}
        onDone={go(show('home'))}
        onNext={(lessonId: string) => go(openLesson(lessonId))()}
      />
    );
  }
  const render = SCREENS[state.screen] ?? SCREENS.home;
  return render(go, baseUrl);
}
