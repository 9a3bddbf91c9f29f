// The current screen is one value in memory: no history, no URL. Every
// callback of a screen replaces the whole router state.
import type { ScreenId } from './screenRegistry';

export type { ScreenId };

export type RouterState =
  { screen: 'lesson'; lessonId: string } | { screen: Exclude<ScreenId, 'lesson'> };

export const initialRouterState = (profileCount: number): RouterState => ({
  screen: profileCount > 1 ? 'profile-picker' : 'home',
});

export const openLesson = (lessonId: string): RouterState => ({ screen: 'lesson', lessonId });
export const show = (screen: Exclude<ScreenId, 'lesson'>): RouterState => ({ screen });
