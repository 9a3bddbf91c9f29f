import { lessonUrl } from '../content/contentUrls';
import type { Lesson } from './types';

/** The lesson document, or null when the request fails, is refused or is not JSON. */
export async function loadLesson(lessonId: string): Promise<Lesson | null> {
  try {
    const response = await fetch(lessonUrl(lessonId));
    if (!response.ok) return null;
    return (await response.json()) as Lesson;
  } catch {
    return null;
  }
}
