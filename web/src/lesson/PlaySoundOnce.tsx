import { useEffect } from 'react';
import { playSoundOnce } from './audio';

/** Plays `path` once when first shown, while shown; draws nothing. */
export function PlaySoundOnce({ path }: { path: string | null | undefined }) {
  useEffect(() => {
    if (path) return playSoundOnce(path);
    // Once per showing, not again when the path changes.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);
  return null;
}
