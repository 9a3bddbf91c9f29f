// Installation-wide generation settings; the learner edition reads only
// imageDisplayScale, which "app-config.json" may set.
import {
  DEFAULT_GENERATION_SETTINGS,
  GENERATION_SETTINGS_KEY,
  GENERATION_SETTINGS_READERS,
  type GenerationSettingsData,
} from './records/generationSettingsRecord';
import { createPersistedStore } from './persistedStore';
import { browserStoreDeps, type StoreDeps } from './keeping/storeDeps';

export {
  DEFAULT_IMAGE_MODEL_ORDER,
  DEFAULT_LESSON_MODEL_ORDER,
  GENERATION_SETTINGS_KEY,
} from './records/generationSettingsRecord';
export type { ConnectionStatus, GenerationSettingsData } from './records/generationSettingsRecord';

export interface GenerationSettingsActions {
  setProjectId(id: string | null): void;
  setConnectionResult(ok: boolean, message: string): void;
  setImageModelOrder(order: string[]): void;
  setLessonModelOrder(order: string[]): void;
  setMaxRetries(n: number): void;
  setRetryDelayMs(ms: number): void;
  setPacingDelayMs(ms: number): void;
  setImageDisplayScale(scale: number): void;
}

export function createGenerationSettingsStore(deps: StoreDeps) {
  return createPersistedStore<GenerationSettingsData, GenerationSettingsActions>({
    name: GENERATION_SETTINGS_KEY,
    defaults: DEFAULT_GENERATION_SETTINGS,
    readers: GENERATION_SETTINGS_READERS,
    deps,
    actions: (set) => ({
      setProjectId: (projectId) => set({ projectId }),
      setConnectionResult: (ok, message) =>
        set({ connectionStatus: ok ? 'ok' : 'error', connectionMessage: message }),
      setImageModelOrder: (imageModelOrder) => set({ imageModelOrder }),
      setLessonModelOrder: (lessonModelOrder) => set({ lessonModelOrder }),
      setMaxRetries: (maxRetries) => set({ maxRetries }),
      setRetryDelayMs: (retryDelayMs) => set({ retryDelayMs }),
      setPacingDelayMs: (pacingDelayMs) => set({ pacingDelayMs }),
      setImageDisplayScale: (scale) => {
        if (Number.isFinite(scale) && scale > 0) set({ imageDisplayScale: scale });
      },
    }),
  });
}

export const useGenerationSettingsStore = createGenerationSettingsStore(browserStoreDeps);
