// Installation-wide look and sound of the learner experience, laid over by
// the content's "app-config.json".
import { arrayOf, nullableText, objectOf, text, type Readers } from './fieldReaders';
import { createPersistedStore } from './persistedStore';
import { browserStoreDeps, type StoreDeps } from './storeDeps';

export const EXPERIENCE_KEY = 'quillamo-lop1-experience';

export const DEFAULT_TUTORIAL_SCRIPT =
  'Chào con! Đây là bài học đầu tiên của con đó. Con bấm vào loa để nghe câu hỏi, rồi chọn hoặc kéo đáp án con nghĩ là đúng nhé. Làm đúng con sẽ được thưởng sao đó! Con bấm nút bên dưới để bắt đầu nha!';

export const DEFAULT_ABOUT_INTRO =
  'Cảm ơn bạn đã tin tưởng và đồng hành cùng **Quillamo Tiểu Học** trong hành trình học tập của con tại nhà. Đây là sản phẩm được xây dựng với mong muốn giúp các bé làm quen với Toán một cách nhẹ nhàng, vui vẻ và đúng chuẩn chương trình.';

export const ABOUT_FIELD_KEYS = [
  'aboutIntro',
  'aboutDeveloperName',
  'aboutFacebookUrl',
  'aboutYoutubeUrl',
  'aboutWebsiteUrl',
  'aboutSupportEmail',
  'aboutSupportUrl',
] as const;

export type AboutFieldKey = (typeof ABOUT_FIELD_KEYS)[number];
export type SfxKind = 'correct' | 'wrong' | 'celebrate';

export type ExperienceData = Record<AboutFieldKey, string> & {
  mascotPath: string | null;
  mascotPrompt: string;
  encouragementImages: string[];
  encouragementPrompt: string;
  tutorialScript: string;
  sfx: Record<SfxKind, string | null>;
};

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

const NO_SFX: Record<SfxKind, string | null> = { correct: null, wrong: null, celebrate: null };

export const DEFAULT_EXPERIENCE: ExperienceData = {
  mascotPath: null,
  mascotPrompt: '',
  encouragementImages: [],
  encouragementPrompt: '',
  tutorialScript: DEFAULT_TUTORIAL_SCRIPT,
  aboutIntro: DEFAULT_ABOUT_INTRO,
  aboutDeveloperName: 'Merrowlane',
  aboutFacebookUrl: 'https://www.facebook.com/quillamo.vn',
  aboutYoutubeUrl: '',
  aboutWebsiteUrl: '',
  aboutSupportEmail: '',
  aboutSupportUrl: '',
  sfx: NO_SFX,
};

const EXPERIENCE_READERS: Readers<ExperienceData> = {
  mascotPath: nullableText,
  mascotPrompt: text,
  encouragementImages: arrayOf(text),
  encouragementPrompt: text,
  tutorialScript: text,
  aboutIntro: text,
  aboutDeveloperName: text,
  aboutFacebookUrl: text,
  aboutYoutubeUrl: text,
  aboutWebsiteUrl: text,
  aboutSupportEmail: text,
  aboutSupportUrl: text,
  sfx: objectOf({ correct: nullableText, wrong: nullableText, celebrate: nullableText }, NO_SFX),
};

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
