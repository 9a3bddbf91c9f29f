// The record of the learner experience's look and sound: its key, defaults
// and readers, apart from the store so a reader can judge it before any store
// loads.
import { arrayOf, nullableText, objectOf, text, type Readers } from './fieldReaders';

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

export const EXPERIENCE_READERS: Readers<ExperienceData> = {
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
