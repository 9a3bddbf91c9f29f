// Shows the screen of the current router state and wires each callback to
// the next state.
import type { ReactNode } from 'react';
import { LessonScreen } from '../lesson/LessonScreen';
import { AchievementsScreen } from '../screens/achievements/AchievementsScreen';
import { CollectionScreen } from '../screens/collection/CollectionScreen';
import { HomeScreen } from '../screens/home/HomeScreen';
import { ParentScreen } from '../screens/parents/ParentScreen';
import { PlaceholderScreen, type PlaceholderLink } from '../screens/placeholder/PlaceholderScreen';
import { ProfilePickerScreen } from '../screens/profiles/ProfilePickerScreen';
import { SettingsScreen } from '../screens/settings/SettingsScreen';
import { ShopScreen } from '../screens/shop/ShopScreen';
import { openLesson, show, type RouterState, type ScreenId } from './router';

export interface RouterProps {
  state: RouterState;
  navigate: (next: RouterState) => void;
  /** The content server's base URL, for the parents' content update. */
  baseUrl: string;
}

type Go = (next: RouterState) => () => void;

const placeholder = (title: string, onBack: () => void, links?: PlaceholderLink[]) => (
  <PlaceholderScreen title={title} onBack={onBack} links={links} />
);

const SCREENS: Record<Exclude<ScreenId, 'lesson'>, (go: Go, baseUrl: string) => ReactNode> = {
  home: homeScreen,
  shop: (go) => <ShopScreen onBack={go(show('home'))} onOpenCollection={go(show('collection'))} />,
  collection: (go) => <CollectionScreen onBack={go(show('shop'))} />,
  achievements: (go) => <AchievementsScreen onBack={go(show('home'))} />,
  parent: (go, baseUrl) => <ParentScreen onBack={go(show('home'))} baseUrl={baseUrl} />,
  meo: (go) => placeholder('💡 Mẹo học', go(show('home'))),
  story: (go) => placeholder('📚 Câu chuyện', go(show('home'))),
  minigame: (go) => placeholder('🎮 Mini-game', go(show('home'))),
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
