// Installation-wide player settings: the narration speed.
import { createPersistedStore } from './persistedStore';
import {
  DEFAULT_PLAYER_SETTINGS,
  PLAYER_SETTINGS_KEY,
  PLAYER_SETTINGS_READERS as READERS,
  type PlayerSettingsData,
} from './records/playerSettingsRecord';
import { browserStoreDeps, type StoreDeps } from './keeping/storeDeps';

export { PLAYER_SETTINGS_KEY } from './records/playerSettingsRecord';
export const READING_RATES = [0.75, 1, 1.25, 1.5] as const;

export interface PlayerSettingsActions {
  setDefaultReadingRate(rate: number): void;
  setTheme(theme: string): void;
}

export function createPlayerSettingsStore(deps: StoreDeps) {
  return createPersistedStore<PlayerSettingsData, PlayerSettingsActions>({
    name: PLAYER_SETTINGS_KEY,
    defaults: DEFAULT_PLAYER_SETTINGS,
    readers: READERS,
    deps,
    actions: (set) => ({
      setDefaultReadingRate: (rate) => {
        if (READERS.defaultReadingRate(rate) !== undefined) set({ defaultReadingRate: rate });
      },
      setTheme: (theme) => set({ theme }),
    }),
  });
}

export const usePlayerSettingsStore = createPlayerSettingsStore(browserStoreDeps);
