import { textOf } from '../../kit/members';
import { readNumber } from '../../kit/readNumber';

export interface ChartCategory {
  label: string;
  count: number;
  iconCount: number;
  imageHint: string;
  svgKey: string | undefined;
}

/** The categories of a chart item; counts that are not numbers count as 0. */
export function chartCategories(list: unknown): ChartCategory[] {
  if (!Array.isArray(list)) return [];
  return list.map((entry: unknown) => {
    const c = (entry ?? {}) as Record<string, unknown>;
    return {
      label: textOf(c.label),
      count: readNumber(c.count) ?? 0,
      iconCount: Math.max(0, Math.floor(readNumber(c.icon_count) ?? 0)),
      imageHint: textOf(c.image_hint),
      svgKey: textOf(c.svg_key) || undefined,
    };
  });
}
