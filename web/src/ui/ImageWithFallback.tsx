import { useState, type CSSProperties, type ReactNode } from 'react';

export interface ImageWithFallbackProps {
  src: string;
  className?: string;
  style?: CSSProperties;
  /** Drawn in the image's place after a load error; nothing when absent. */
  fallback?: ReactNode;
}

/** An image that gives way to its fallback after a load error; a new src gets a fresh attempt. */
export function ImageWithFallback({
  src,
  className,
  style,
  fallback = null,
}: ImageWithFallbackProps) {
  const [failedSrc, setFailedSrc] = useState<string | null>(null);
  if (failedSrc === src) return fallback;
  return (
    <img src={src} alt="" className={className} style={style} onError={() => setFailedSrc(src)} />
  );
}
