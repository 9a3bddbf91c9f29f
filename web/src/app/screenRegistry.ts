// Every screen of the page in one table. The router renders from it, the home
// sidebar lists the entries that carry a nav item (in table order), and a test
// holds the folders here to the folders under src/screens.
import type { ComponentType } from 'react';
import { lazyNamed } from '../lib/lazyNamed';
import { fetchScreenChunk } from './fetchScreenChunk';

export type HomeNavAction =
  | 'onOpenMeo'
  | 'onOpenStory'
  | 'onOpenMinigame'
  | 'onOpenShop'
  | 'onOpenAchievements'
  | 'onOpenParent'
  | 'onOpenSettings';

export interface HomeNavEntry {
  label: string;
  icon: string;
  /** The home screen's callback that opens the screen; null for home itself. */
  action: HomeNavAction | null;
}

interface ScreenEntry {
  /** The screen's folder under src/, where its module lives. */
  folder: string;
  /** Absent for home, which the router imports directly. */
  Component?: ComponentType<never>;
  nav?: HomeNavEntry;
}

export const SCREEN_REGISTRY = {
  // Home is in the first chunk, so the router imports it directly; every other
  // screen is a chunk of its own, fetched once home is idle (run only when first
  // opened), named after the component it exports.
  home: { folder: 'screens/home', nav: { label: 'Học', icon: '📖', action: null } },
  meo: {
    folder: 'screens/tips',
    Component: lazyNamed(() => import('../screens/tips/MeoScreen'), 'MeoScreen'),
    nav: { label: 'Mẹo học', icon: '💡', action: 'onOpenMeo' },
  },
  story: {
    folder: 'screens/stories',
    Component: lazyNamed(() => import('../screens/stories/StoriesScreen'), 'StoriesScreen'),
    nav: { label: 'Câu chuyện', icon: '📚', action: 'onOpenStory' },
  },
  minigame: {
    folder: 'screens/minigames',
    Component: lazyNamed(() => import('../screens/minigames/MinigameScreen'), 'MinigameScreen'),
    nav: { label: 'Mini-game', icon: '🎮', action: 'onOpenMinigame' },
  },
  shop: {
    folder: 'screens/shop',
    Component: lazyNamed(() => import('../screens/shop/ShopScreen'), 'ShopScreen'),
    nav: { label: 'Cửa hàng', icon: '🏪', action: 'onOpenShop' },
  },
  achievements: {
    folder: 'screens/achievements',
    Component: lazyNamed(
      () => import('../screens/achievements/AchievementsScreen'),
      'AchievementsScreen',
    ),
    nav: { label: 'Thành tích', icon: '🏆', action: 'onOpenAchievements' },
  },
  parent: {
    folder: 'screens/parents',
    Component: lazyNamed(() => import('../screens/parents/ParentScreen'), 'ParentScreen'),
    nav: { label: 'Phụ huynh', icon: '👪', action: 'onOpenParent' },
  },
  settings: {
    folder: 'screens/settings',
    Component: lazyNamed(() => import('../screens/settings/SettingsScreen'), 'SettingsScreen'),
    nav: { label: 'Cài đặt', icon: '⚙️', action: 'onOpenSettings' },
  },
  collection: {
    folder: 'screens/collection',
    Component: lazyNamed(
      () => import('../screens/collection/CollectionScreen'),
      'CollectionScreen',
    ),
  },
  'profile-picker': {
    folder: 'screens/profiles',
    Component: lazyNamed(
      () => import('../screens/profiles/ProfilePickerScreen'),
      'ProfilePickerScreen',
    ),
  },
  lesson: {
    folder: 'lesson',
    Component: lazyNamed(() => import('../lesson/LessonScreen'), 'LessonScreen'),
  },
} satisfies Record<string, ScreenEntry>;

export type ScreenId = keyof typeof SCREEN_REGISTRY;

/** Fetches of the screens' chunks, the lesson first: the likeliest next screen from home. */
export const SCREEN_CHUNKS: readonly (() => Promise<unknown>)[] = [
  SCREEN_REGISTRY.lesson,
  ...Object.values(SCREEN_REGISTRY),
].flatMap((entry, index, all) => {
  if (!('Component' in entry) || all.indexOf(entry) !== index) return [];
  const { exportName, load } = entry.Component;
  return [() => fetchScreenChunk(exportName, load)];
});

/** Screens the page shows before the router starts (App renders them itself). */
export const STARTUP_SCREEN_FOLDERS = ['screens/download'];

export const HOME_NAV_ITEMS: readonly (HomeNavEntry & { key: ScreenId })[] = (
  Object.entries(SCREEN_REGISTRY) as [ScreenId, ScreenEntry][]
).flatMap(([key, entry]) => (entry.nav ? [{ key, ...entry.nav }] : []));
