// The record of the player settings: its key, defaults and readers, apart
// from the store so a reader can judge it before any store loads.
import { finite, text, type Readers } from './fieldReaders';

export const PLAYER_SETTINGS_KEY = 'quillamo-lop1-player-settings';

export interface PlayerSettingsData {
  defaultReadingRate: number;
  theme: string;
}

export const DEFAULT_PLAYER_SETTINGS: PlayerSettingsData = {
  defaultReadingRate: 1,
  theme: 'light',
};

export const PLAYER_SETTINGS_READERS: Readers<PlayerSettingsData> = {
  defaultReadingRate: (v) => {
    const rate = finite(v);
    return rate !== undefined && rate > 0 ? rate : undefined;
  },
  theme: text,
};
