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

// Functions an attribute of a drawing may hold: colours, transforms and
// `url(#id)`. Others (`image-set`, `src`, …) could load from elsewhere.
const ALLOWED_FUNCTIONS = new Set([
  'rgb',
  'rgba',
  'hsl',
  'hsla',
  'url',
  'matrix',
  'translate',
  'scale',
  'translatex',
  'translatey',
  'scalex',
  'scaley',
  'rotate',
  'skewx',
  'skewy',
]);

const isFragment = (reference: string) => reference.trim().startsWith('#');

/**
 * Whether an attribute value reaches outside the drawing: an `href` that is not
 * `#id`, a `url(…)` that is not `url(#id)`, another function, or a CSS escape
 * (which could spell either).
 */
function reachesOutside(name: string, value: string): boolean {
  if (/(^|:)href$/.test(name) && !isFragment(value)) return true;
  if (value.includes('\\')) return true;
  for (const [fn] of value.matchAll(/[a-z][\w-]*(?=\()/gi)) {
    if (!ALLOWED_FUNCTIONS.has(fn.toLowerCase())) return true;
  }
  // What follows each `url(`, closed or not (CSS closes it at the end).
  for (const found of value.matchAll(/url\(\s*['"]?/gi)) {
    if (value[found.index + found[0].length] !== '#') return true;
  }
  return false;
}

// A purifier of its own, so its rules reach no other use of the library.
const purifier = DOMPurify();
purifier.addHook('uponSanitizeAttribute', (_node, data) => {
  if (reachesOutside(data.attrName.toLowerCase(), data.attrValue)) data.keepAttr = false;
});

/**
 * Markup from a pack, made safe to insert: no script or handler, no `<style>`
 * or `<foreignObject>`, and no reference to anything but the drawing itself.
 */
export function sanitizeSvg(markup: string): string {
  return purifier.sanitize(markup, {
    USE_PROFILES: { svg: true, svgFilters: true },
    FORBID_TAGS: ['style', 'foreignobject'],
  });
}
