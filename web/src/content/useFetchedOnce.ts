// A document a screen loads once while it is shown: one request per showing,
// even when React runs the effect twice, and no state set after it has gone.
import { useEffect, useRef, useState } from 'react';

/** What `load` resolved with; null until then. `load` is fixed for the screen's life. */
export function useFetchedOnce<T>(load: () => Promise<T>): T | null {
  const [value, setValue] = useState<T | null>(null);
  const request = useRef<Promise<T> | null>(null);
  useEffect(() => {
    let shown = true;
    request.current ??= load();
    void request.current.then((loaded) => {
      if (shown) setValue(() => loaded);
    });
    return () => {
      shown = false;
    };
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);
  return value;
}
