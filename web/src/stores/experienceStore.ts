// Installation-wide look and sound of the learner experience, laid over by
// the content's "app-config.json".
import {
  DEFAULT_EXPERIENCE,
  EXPERIENCE_KEY,
  EXPERIENCE_READERS,
  type AboutFieldKey,
  type ExperienceData,
  type SfxKind,
} from './records/experienceRecord';
import { createPersistedStore } from './persistedStore';
import { browserStoreDeps, type StoreDeps } from './keeping/storeDeps';

export { ABOUT_FIELD_KEYS, DEFAULT_EXPERIENCE, EXPERIENCE_KEY } from './records/experienceRecord';
export type { AboutFieldKey, ExperienceData, SfxKind } from './records/experienceRecord';

export interface ExperienceActions {
  setMascot(url: string | null): void;
  setMascotPrompt(value: string): void;
  setEncouragementPrompt(value: string): void;
  setEncouragementImages(list: string[]): void;
  addEncouragementImage(url: string): void;
  removeEncouragementImage(url: string): void;
  setTutorialScript(value: string): void;
  setAboutField(key: AboutFieldKey, value: string): void;
  setSfx(kind: SfxKind, url: string | null): void;
}

export function createExperienceStore(deps: StoreDeps) {
  return createPersistedStore<ExperienceData, ExperienceActions>({
    name: EXPERIENCE_KEY,
    defaults: DEFAULT_EXPERIENCE,
    readers: EXPERIENCE_READERS,
    deps,
    actions: (set, get) => ({
      setMascot: (url) => set({ mascotPath: url }),
      setMascotPrompt: (value) => set({ mascotPrompt: value }),
      setEncouragementPrompt: (value) => set({ encouragementPrompt: value }),
      setEncouragementImages: (list) => set({ encouragementImages: [...list] }),
      addEncouragementImage: (url) =>
        set({ encouragementImages: [...get().encouragementImages, url] }),
      removeEncouragementImage: (url) =>
        set({ encouragementImages: get().encouragementImages.filter((u) => u !== url) }),
      setTutorialScript: (value) => set({ tutorialScript: value }),
      setAboutField: (key, value) => set({ [key]: value } as Partial<ExperienceData>),
      setSfx: (kind, url) => set({ sfx: { ...get().sfx, [kind]: url } }),
    }),
  });
}

export const useExperienceStore = createExperienceStore(browserStoreDeps);
