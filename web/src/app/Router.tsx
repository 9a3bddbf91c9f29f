// Shows the screen of the current router state and wires each callback to
// the next state.
import { Suspense, type ReactNode } from 'react';
import { lazyNamed } from '../lib/lazyNamed';
import { HomeScreen } from '../screens/home/HomeScreen';
import { openLesson, show, type RouterState, type ScreenId } from './router';
import { StartupWaiting } from './StartupViews';

// Home is the first screen; every other one loads when first opened.
const LessonScreen = lazyNamed(() => import('../lesson/LessonScreen'), 'LessonScreen');
const AchievementsScreen = lazyNamed(
  () => import('../screens/achievements/AchievementsScreen'),
  'AchievementsScreen',
);
const CollectionScreen = lazyNamed(
  () => import('../screens/collection/CollectionScreen'),
  'CollectionScreen',
);
const MinigameScreen = lazyNamed(
  () => import('../screens/minigames/MinigameScreen'),
  'MinigameScreen',
);
const ParentScreen = lazyNamed(() => import('../screens/parents/ParentScreen'), 'ParentScreen');
const ProfilePickerScreen = lazyNamed(
  () => import('../screens/profiles/ProfilePickerScreen'),
  'ProfilePickerScreen',
);
const SettingsScreen = lazyNamed(
  () => import('../screens/settings/SettingsScreen'),
  'SettingsScreen',
);
const ShopScreen = lazyNamed(() => import('../screens/shop/ShopScreen'), 'ShopScreen');
const StoriesScreen = lazyNamed(() => import('../screens/stories/StoriesScreen'), 'StoriesScreen');
const MeoScreen = lazyNamed(() => import('../screens/tips/MeoScreen'), 'MeoScreen');

export interface RouterProps {
  state: RouterState;
  navigate: (next: RouterState) => void;
  /** The content server's base URL, for the parents' content update. */
  baseUrl: string;
}

type Go = (next: RouterState) => () => void;

const SCREENS: Record<Exclude<ScreenId, 'lesson'>, (go: Go, baseUrl: string) => ReactNode> = {
  home: homeScreen,
  shop: (go) => <ShopScreen onBack={go(show('home'))} onOpenCollection={go(show('collection'))} />,
  collection: (go) => <CollectionScreen onBack={go(show('shop'))} />,
  achievements: (go) => <AchievementsScreen onBack={go(show('home'))} />,
  parent: (go, baseUrl) => <ParentScreen onBack={go(show('home'))} baseUrl={baseUrl} />,
  meo: (go) => <MeoScreen onBack={go(show('home'))} />,
  story: (go) => <StoriesScreen onBack={go(show('home'))} />,
  minigame: (go) => <MinigameScreen onBack={go(show('home'))} />,
  settings: (go) => <SettingsScreen onBack={go(show('home'))} />,
  'profile-picker': (go) => (
    <ProfilePickerScreen onSelect={go(show('home'))} onOpenParent={go(show('parent'))} />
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
  return <Suspense fallback={<StartupWaiting />}>{screen(state, navigate, baseUrl)}</Suspense>;
}

function screen(state: RouterState, navigate: RouterProps['navigate'], baseUrl: string) {
  const go: Go = (next) => () => navigate(next);
  if (state.screen === 'lesson') {
    return (
      <LessonScreen
        key={state.lessonId}
        lessonId={state.lessonId}
        onDone={go(show('home'))}
        onNext={(lessonId: string) => navigate(openLesson(lessonId))}
      />
    );
  }
  const render = SCREENS[state.screen] ?? SCREENS.home;
  return render(go, baseUrl);
}
