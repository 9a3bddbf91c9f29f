// Shows the screen of the current router state and wires each callback to
// the next state.
import type { ReactNode } from 'react';
import { LessonScreen } from '../lesson/LessonScreen';
import { HomeScreen } from '../screens/home/HomeScreen';
import { MinigameScreen } from '../screens/minigames/MinigameScreen';
import { PlaceholderScreen, type PlaceholderLink } from '../screens/placeholder/PlaceholderScreen';
import { SettingsScreen } from '../screens/settings/SettingsScreen';
import { StoriesScreen } from '../screens/stories/StoriesScreen';
import { MeoScreen } from '../screens/tips/MeoScreen';
import { openLesson, show, type RouterState, type ScreenId } from './router';

export interface RouterProps {
  state: RouterState;
  navigate: (next: RouterState) => void;
}

type Go = (next: RouterState) => () => void;

const placeholder = (title: string, onBack: () => void, links?: PlaceholderLink[]) => (
  <PlaceholderScreen title={title} onBack={onBack} links={links} />
);

const SCREENS: Record<Exclude<ScreenId, 'lesson'>, (go: Go) => ReactNode> = {
  home: homeScreen,
  shop: (go) =>
    placeholder('🏪 Cửa hàng', go(show('home')), [
      { label: '🎒 Bộ sưu tập', onClick: go(show('collection')) },
    ]),
  collection: (go) => placeholder('🎒 Bộ sưu tập', go(show('shop'))),
  achievements: (go) => placeholder('🏆 Thành tích', go(show('home'))),
  parent: (go) => placeholder('👪 Phụ huynh', go(show('home'))),
  meo: (go) => <MeoScreen onBack={go(show('home'))} />,
  story: (go) => <StoriesScreen onBack={go(show('home'))} />,
  minigame: (go) => <MinigameScreen onBack={go(show('home'))} />,
  settings: (go) => <SettingsScreen onBack={go(show('home'))} />,
  'profile-picker': (go) =>
    placeholder('🔄 Chọn hồ sơ', go(show('home')), [
      { label: '👪 Phụ huynh', onClick: go(show('parent')) },
    ]),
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

export function Router({ state, navigate }: RouterProps) {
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
  return render(go);
}
