// Where a screen with a top bar of its own wants an opened storage banner's
// text: below that bar, so the text never covers the screen's way out.
import { createContext, useContext } from 'react';

/** Told the element an opened banner text lies in, or null once it is gone. */
export const BannerTextPlaceContext = createContext<(place: HTMLElement | null) => void>(
  () => undefined,
);

/** The spot, just below a screen's top bar, where an opened banner text lies over the screen. */
export function BannerTextPlace({ className = '' }: { className?: string }) {
  const register = useContext(BannerTextPlaceContext);
  return <div ref={register} className={`relative z-20 ${className}`} />;
}
