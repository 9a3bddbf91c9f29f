import { useEffect, useMemo, useState } from 'react';
import { svgLibraryUrl } from '../../content/contentUrls';
import { afterPaint } from './afterPaint';
import { fetchSvgLibrary, sanitizeSvg, type SvgLibraryEntry } from './svgLibrary';

export const SVG_ICON_MAX_SIDE = 180;

export interface SvgIconProps {
  svgKey: string;
  scale?: number;
  size?: number;
}

/** One drawing of the content's SVG library; nothing until it is found. */
export function SvgIcon({ svgKey, scale = 1, size }: SvgIconProps) {
  const [library, setLibrary] = useState<SvgLibraryEntry[]>([]);
  useEffect(() => {
    let current = true;
    // A screen may show a hundred icons: their requests start once its choices are on screen.
    const cancel = afterPaint(() => {
      void fetchSvgLibrary(svgLibraryUrl()).then((entries) => {
        if (current) setLibrary(entries);
      });
    });
    return () => {
      current = false;
      cancel();
    };
  }, []);
  const entry = library.find((e) => e.key === svgKey);
  const markup = useMemo(() => (entry ? sanitizeSvg(String(entry.svg)) : ''), [entry]);
  if (!entry) return null;
  const width = size ?? Math.min(entry.default_width, SVG_ICON_MAX_SIDE) * scale;
  const height = size ?? Math.min(entry.default_height, SVG_ICON_MAX_SIDE) * scale;
  return (
    <div
      className="flex items-center justify-center [&>svg]:h-full [&>svg]:w-full"
      style={{ width, height }}
      data-testid={`svg-icon-${svgKey}`}
      dangerouslySetInnerHTML={{ __html: markup }}
    />
  );
}
