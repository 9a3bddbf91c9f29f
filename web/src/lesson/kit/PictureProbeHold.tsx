import { createContext, useCallback, useContext, useState, type ReactNode } from 'react';

type HoldProbe = (probe: Promise<unknown>) => void;

const HeldProbes = createContext<HoldProbe | null>(null);

/**
 * Keeps its content out of sight while any picture it asked about is still
 * unanswered, so each picture's box is laid out before a key shows and none
 * moves when a picture turns out to be there.
 */
export function PictureProbeHold({ children }: { children: ReactNode }) {
  const [unanswered, setUnanswered] = useState(0);
  const hold = useCallback<HoldProbe>((probe) => {
    setUnanswered((n) => n + 1);
    const release = () => setUnanswered((n) => n - 1);
    probe.then(release, release);
  }, []);
  return (
    <HeldProbes.Provider value={hold}>
      {/* Out of sight, still laid out: the hidden look passes down to every child. */}
      <div className="contents" style={unanswered > 0 ? { visibility: 'hidden' } : undefined}>
        {children}
      </div>
    </HeldProbes.Provider>
  );
}

/**
 * Hands a picture probe to the nearest hold; outside one the probe is left to
 * itself. Call it before the first paint (in a layout effect) so the content
 * never shows before its pictures are known.
 */
export const usePictureProbeHold = (): HoldProbe => useContext(HeldProbes) ?? ignoreProbe;

const ignoreProbe: HoldProbe = () => undefined;
