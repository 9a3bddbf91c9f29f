import { useGenerationSettingsStore } from '../../stores/generationSettingsStore';

export interface ScaledPictureProps {
  src: string;
  /** The side in pixels before the display scale of the settings. */
  side: number;
  className: string;
}

/** A lesson picture, square and cropped, at the display scale of the settings. */
export function ScaledPicture({ src, side, className }: ScaledPictureProps) {
  const scaled = side * useGenerationSettingsStore((s) => s.imageDisplayScale);
  return <img src={src} alt="" className={className} style={{ width: scaled, height: scaled }} />;
}
