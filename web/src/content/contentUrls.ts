// Every content URL the page fetches: the content base, "/", and a logical
// path as the packs store it. Values go into paths as they are.
import { contentBaseUrl } from '../bridge';

export const lessonImagePath = (
  lessonId: string,
  stepIndex: number,
  itemIndex: number,
  n?: number,
): string =>
  `assets/images/${lessonId}/${stepIndex}-${itemIndex}${n === undefined ? '' : `-${n}`}.jpg`;

export const lessonAudioPath = (lessonId: string, stepIndex: number, itemIndex: number): string =>
  `assets/audio/${lessonId}/${stepIndex}-${itemIndex}.opus`;

export const moneyImagePath = (denomination: number | string): string =>
  `assets/money/${denomination}.jpg`;

/** The URL of a logical path; a missing leading "/" is supplied. */
export const contentUrl = (path: string): string =>
  `${contentBaseUrl}${path.startsWith('/') ? '' : '/'}${path}`;

/** A lesson's document: its id is the name. */
export const lessonPath = (lessonId: string) => `lessons/${lessonId}.json`;
export const lessonUrl = (lessonId: string) => contentUrl(lessonPath(lessonId));
export const lessonAudioUrl = (lessonId: string, stepIndex: number, itemIndex: number) =>
  contentUrl(lessonAudioPath(lessonId, stepIndex, itemIndex));
export const lessonImageUrl = (
  lessonId: string,
  stepIndex: number,
  itemIndex: number,
  n?: number,
) => contentUrl(lessonImagePath(lessonId, stepIndex, itemIndex, n));
export const moneyImageUrl = (denomination: number | string) =>
  contentUrl(moneyImagePath(denomination));
export const shopCatalogUrl = () => contentUrl('shop.json');
export const svgLibraryUrl = () => contentUrl('svg-library.json');
export const meoCatalogUrl = () => contentUrl('meo.json');
export const storiesCatalogUrl = () => contentUrl('stories.json');
export const appConfigUrl = () => contentUrl('app-config.json');
export const shopItemImageUrl = (itemId: string, category: string) =>
  contentUrl(`assets/shop/${itemId}.${category === 'background' ? 'jpg' : 'png'}`);
