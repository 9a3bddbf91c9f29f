import { useCallback, useEffect, useRef, useState } from 'react';
import { FLASH_MS } from './minigames';

/** The wrong-answer flash: on for 500 ms from the latest call; unmounting stops it. */
export function useFlash(): { flashing: boolean; flash: () => void } {
  const [flashing, setFlashing] = useState(false);
  const timer = useRef<ReturnType<typeof setTimeout> | null>(null);
  const stop = useCallback(() => {
    if (timer.current !== null) clearTimeout(timer.current);
    timer.current = null;
  }, []);
  useEffect(() => stop, [stop]);
  const flash = useCallback(() => {
    stop();
    setFlashing(true);
    timer.current = setTimeout(() => {
      timer.current = null;
      setFlashing(false);
    }, FLASH_MS);
  }, [stop]);
  return { flashing, flash };
}
