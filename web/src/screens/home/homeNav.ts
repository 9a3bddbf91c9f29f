export type HomeNavAction =
  | 'onOpenMeo'
  | 'onOpenStory'
  | 'onOpenMinigame'
  | 'onOpenShop'
  | 'onOpenAchievements'
  | 'onOpenParent'
  | 'onOpenSettings';

export interface HomeNavItem {
  key: string;
  label: string;
  icon: string;
  action: HomeNavAction | null;
}

export const HOME_NAV_ITEMS: readonly HomeNavItem[] = [
  { key: 'hoc', label: 'Học', icon: '📖', action: null },
  { key: 'meo', label: 'Mẹo học', icon: '💡', action: 'onOpenMeo' },
  { key: 'story', label: 'Câu chuyện', icon: '📚', action: 'onOpenStory' },
  { key: 'minigame', label: 'Mini-game', icon: '🎮', action: 'onOpenMinigame' },
  { key: 'cuahang', label: 'Cửa hàng', icon: '🏪', action: 'onOpenShop' },
  { key: 'thanhtich', label: 'Thành tích', icon: '🏆', action: 'onOpenAchievements' },
  { key: 'phuhuynh', label: 'Phụ huynh', icon: '👪', action: 'onOpenParent' },
  { key: 'caidat', label: 'Cài đặt', icon: '⚙️', action: 'onOpenSettings' },
];
