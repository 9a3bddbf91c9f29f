// The host commands the authoring panels call. Absent optional values go as
// null; the panels never pass the generation options, so the host's defaults
// apply.
import * as host from '../../bridge/commands';
import type { Lesson } from '../types';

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
  host.saveLesson({ lessonId, lesson });

export const generateImageAsset = (
  target: AssetTarget,
  pairIndex: number | null,
  prompt: string,
  options: GenerationOptions = {},
) =>
  host.generateImageAsset({
    ...target,
    pairIndex,
    prompt,
    models: options.models ?? null,
    ...generationArgs(options),
  });

export const uploadImageAsset = (target: AssetTarget, pairIndex: number | null, srcPath: string) =>
  host.uploadImageAsset({ ...target, pairIndex, srcPath });

export const deleteImageAsset = (target: AssetTarget, pairIndex: number | null) =>
  host.deleteImageAsset({ ...target, pairIndex });

export const deleteAudioAsset = (target: AssetTarget) => host.deleteAudioAsset({ ...target });

export const generateAudioAsset = (
  target: AssetTarget,
  text: string,
  options: Omit<GenerationOptions, 'models'> = {},
) => host.generateAudioAsset({ ...target, text, ...generationArgs(options) });
