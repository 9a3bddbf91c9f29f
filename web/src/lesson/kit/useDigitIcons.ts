import { useEffect, useState } from 'react';
import { svgLibraryUrl } from '../../content/contentUrls';
import { useLessonEnvironment } from './lessonEnvironment';
import { DIGIT_ICON_KEYS, fetchSvgLibrary } from './svgLibrary';

/** True once the library is known to hold all ten digit icons. */
export function useDigitIcons(): boolean {
  const { clock } = useLessonEnvironment();
  const [available, setAvailable] = useState(false);
  useEffect(() => {
    let current = true;
    void fetchSvgLibrary(`${svgLibraryUrl()}?v=${clock.now()}`).then((entries) => {
      const keys = new Set(entries.map((e) => e.key));
      if (current) setAvailable(DIGIT_ICON_KEYS.every((k) => keys.has(k)));
    });
    return () => {
      current = false;
    };
  }, [clock]);
  return available;
}
