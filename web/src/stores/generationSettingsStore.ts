// Installation-wide generation settings; the learner edition reads only
// imageDisplayScale, which "app-config.json" may set.
import { arrayOf, finite, nullableText, oneOf, text, type Readers } from './fieldReaders';
import { createPersistedStore } from './persistedStore';
import { browserStoreDeps, type StoreDeps } from './storeDeps';

export const GENERATION_SETTINGS_KEY = 'quillamo-lop1-settings';

export const DEFAULT_IMAGE_MODEL_ORDER = [
  'gemini-3.1-flash-lite-image',
  'gemini-3.1-flash-image',
  'gemini-3-pro-image',
  'gemini-2.5-flash-image',
];
export const DEFAULT_LESSON_MODEL_ORDER = [
  'gemini-2.5-pro',
  'gemini-3.5-flash',
  'gemini-3-flash-preview',
  'gemini-3.1-pro-preview',
];

export type ConnectionStatus = 'unknown' | 'ok' | 'error';

export interface GenerationSettingsData {
  projectId: string | null;
  connectionStatus: ConnectionStatus;
  connectionMessage: string;
  imageModelOrder: string[];
  lessonModelOrder: string[];
  maxRetries: number;
  retryDelayMs: number;
  pacingDelayMs: number;
  imageDisplayScale: number;
}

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

const READERS: Readers<GenerationSettingsData> = {
  projectId: nullableText,
  connectionStatus: oneOf<ConnectionStatus>(['unknown', 'ok', 'error']),
  connectionMessage: text,
  imageModelOrder: arrayOf(text),
  lessonModelOrder: arrayOf(text),
  maxRetries: finite,
  retryDelayMs: finite,
  pacingDelayMs: finite,
  imageDisplayScale: finite,
};

export function createGenerationSettingsStore(deps: StoreDeps) {
  return createPersistedStore<GenerationSettingsData, GenerationSettingsActions>({
    name: GENERATION_SETTINGS_KEY,
    defaults: {
      projectId: null,
      connectionStatus: 'unknown',
      connectionMessage: '',
      imageModelOrder: DEFAULT_IMAGE_MODEL_ORDER,
      lessonModelOrder: DEFAULT_LESSON_MODEL_ORDER,
      maxRetries: 4,
      retryDelayMs: 4000,
      pacingDelayMs: 5000,
      imageDisplayScale: 1,
    },
    readers: READERS,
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
