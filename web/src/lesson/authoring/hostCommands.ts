// The host commands the authoring panels call. Absent optional values go as
// null; the panels never pass the generation options, so the host's defaults
// apply.
import { invoke } from '../../bridge';
import type { Lesson } from '../types';

export interface SavedPath {
  path: string;
}

/** The screen whose media a command touches; an explore screen uses item index 0. */
export interface AssetTarget {
  lessonId: string;
  stepIndex: number;
  itemIndex: number;
}

export interface GenerationOptions {
  models?: string[];
  maxRetries?: number;
  retryDelayMs?: number;
}

const generationArgs = ({ maxRetries, retryDelayMs }: GenerationOptions) => ({
  maxRetries: maxRetries ?? null,
  retryDelayMs: retryDelayMs ?? null,
});

export const saveLesson = (lessonId: string, lesson: Lesson) =>
  invoke<null>('save_lesson', { lessonId, lesson });

export const generateImageAsset = (
  target: AssetTarget,
  pairIndex: number | null,
  prompt: string,
  options: GenerationOptions = {},
) =>
  invoke<SavedPath>('generate_image_asset', {
    ...target,
    pairIndex,
    prompt,
    models: options.models ?? null,
    ...generationArgs(options),
  });

export const uploadImageAsset = (target: AssetTarget, pairIndex: number | null, srcPath: string) =>
  invoke<SavedPath>('upload_image_asset', { ...target, pairIndex, srcPath });

export const deleteImageAsset = (target: AssetTarget, pairIndex: number | null) =>
  invoke<null>('delete_image_asset', { ...target, pairIndex });

export const deleteAudioAsset = (target: AssetTarget) =>
  invoke<null>('delete_audio_asset', { ...target });

export const generateAudioAsset = (
  target: AssetTarget,
  text: string,
  options: Omit<GenerationOptions, 'models'> = {},
) => invoke<SavedPath>('generate_audio_asset', { ...target, text, ...generationArgs(options) });

const PICTURE_DIALOG = {
  options: {
    multiple: false,
    filters: [{ name: 'Ảnh', extensions: ['jpg', 'jpeg', 'png', 'webp'] }],
  },
};

/** The native open dialog for one picture file; null when it was cancelled. */
export async function choosePictureFile(): Promise<string | null> {
  const chosen = await invoke<unknown>('plugin:dialog|open', PICTURE_DIALOG);
  return typeof chosen === 'string' ? chosen : null;
}
