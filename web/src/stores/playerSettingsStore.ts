// Installation-wide player settings: the narration speed.
import { finite, text, type Readers } from './fieldReaders';
import { createPersistedStore } from './persistedStore';
import { browserStoreDeps, type StoreDeps } from './storeDeps';

export const PLAYER_SETTINGS_KEY = 'quillamo-lop1-player-settings';
export const READING_RATES = [0.75, 1, 1.25, 1.5] as const;

export interface PlayerSettingsData {
  defaultReadingRate: number;
  theme: string;
}

export interface PlayerSettingsActions {
  setDefaultReadingRate(rate: number): void;
  setTheme(theme: string): void;
}

const READERS: Readers<PlayerSettingsData> = {
  defaultReadingRate: (v) => {
    const rate = finite(v);
    return rate !== undefined && rate > 0 ? rate : undefined;
  },
  theme: text,
};

export function createPlayerSettingsStore(deps: StoreDeps) {
  return createPersistedStore<PlayerSettingsData, PlayerSettingsActions>({
    name: PLAYER_SETTINGS_KEY,
    defaults: { defaultReadingRate: 1, theme: 'light' },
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
