import { useState, type CSSProperties } from 'react';

export interface ImageWithFallbackProps {
  src: string;
  className?: string;
  style?: CSSProperties;
}

/** An image that disappears after a load error; a new src gets a fresh attempt. */
export function ImageWithFallback({ src, className, style }: ImageWithFallbackProps) {
  const [failedSrc, setFailedSrc] = useState<string | null>(null);
  if (failedSrc === src) return null;
  return (
    <img src={src} alt="" className={className} style={style} onError={() => setFailedSrc(src)} />
  );
}
