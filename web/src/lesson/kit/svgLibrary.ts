import DOMPurify from 'dompurify';

/** One entry of "svg-library.json". */
export interface SvgLibraryEntry {
  key: string;
  label: string;
  svg: string;
  default_width: number;
  default_height: number;
}

export const DIGIT_ICON_KEYS = Array.from({ length: 10 }, (_, d) => `so_${d}`);

/** The library at `url`; a failed request or any body but an array counts as empty. */
export async function fetchSvgLibrary(url: string): Promise<SvgLibraryEntry[]> {
  try {
    const response = await fetch(url);
    if (!response.ok) return [];
    const body: unknown = await response.json();
    return Array.isArray(body) ? (body as SvgLibraryEntry[]) : [];
  } catch {
    return [];
  }
}

/** Markup from a pack is sanitised before it is inserted into the page. */
export function sanitizeSvg(markup: string): string {
  return DOMPurify.sanitize(markup, { USE_PROFILES: { svg: true, svgFilters: true } });
}
