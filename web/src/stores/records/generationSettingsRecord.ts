// The record of the generation settings: its key, defaults and readers,
// apart from the store so a reader can judge it before any store loads.
import { arrayOf, finite, nullableText, oneOf, text, type Readers } from './fieldReaders';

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

export const GENERATION_SETTINGS_READERS: Readers<GenerationSettingsData> = {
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

export const DEFAULT_GENERATION_SETTINGS: GenerationSettingsData = {
  projectId: null,
  connectionStatus: 'unknown',
  connectionMessage: '',
  imageModelOrder: DEFAULT_IMAGE_MODEL_ORDER,
  lessonModelOrder: DEFAULT_LESSON_MODEL_ORDER,
  maxRetries: 4,
  retryDelayMs: 4000,
  pacingDelayMs: 5000,
  imageDisplayScale: 1,
};
