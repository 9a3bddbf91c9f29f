import type { ReactNode } from 'react';
import type { LessonItem } from '../types';
import { setOrRemove } from './lessonEdits';
import { CATEGORY_ICON_ITEM_TYPE, GRID_ICON_ITEM_TYPES, MULTI_ICON_ITEM_TYPES } from './mediaTypes';
import { SvgIconListPicker } from './SvgIconListPicker';
import { SvgIconPicker } from './SvgIconPicker';

/** Stores a copy of the lesson whose screen item `change` has altered. */
export type ItemSaver = (change: (item: LessonItem) => void) => Promise<void>;

export function Section({ title, children }: { title: string; children: ReactNode }) {
  return (
    <section aria-label={title} className="flex flex-col gap-2 rounded-2xl border-2 p-3">
      <h3 className="font-bold">{title}</h3>
      {children}
    </section>
  );
}

/** The list the row picker starts from: `svg_keys`, else `svg_key` alone, else nothing. */
export function startingIconList(item: LessonItem): string[] {
  if (Array.isArray(item.svg_keys) && item.svg_keys.length > 0) return item.svg_keys;
  return item.svg_key ? [item.svg_key] : [];
}

interface Category {
  label?: unknown;
  svg_key?: string | null;
}

/** The icon sections the item's type takes; none for most types. */
export function iconSections(item: LessonItem, saveItem: ItemSaver): ReactNode[] {
  const sections: ReactNode[] = [];
  if (GRID_ICON_ITEM_TYPES.has(item.type)) {
    sections.push(
      <Section key="grid" title="🖼️ Icon từng ô lưới">
        <SvgIconPicker
          svgKey={item.svg_key}
          onSave={(key) => saveItem((copy) => setOrRemove(copy, 'svg_key', key))}
        />
      </Section>,
    );
  }
  if (MULTI_ICON_ITEM_TYPES.has(item.type)) {
    sections.push(
      <Section key="row" title="🖼️ Icon SVG có sẵn (thay/kèm ảnh AI) — có thể ghép nhiều hình">
        <SvgIconListPicker
          svgKeys={startingIconList(item)}
          onSave={(keys) =>
            saveItem((copy) => {
              copy.svg_keys = keys;
              delete copy.svg_key;
            })
          }
        />
      </Section>,
    );
  }
  if (item.type === CATEGORY_ICON_ITEM_TYPE) {
    const categories = Array.isArray(item.categories) ? (item.categories as Category[]) : [];
    sections.push(
      <Section key="categories" title="🖼️ Icon từng nhóm (lặp lại theo icon_count)">
        {categories.map((category, i) => (
          <div key={i} className="flex flex-col gap-1">
            <p className="font-semibold">{String(category.label ?? '')}</p>
            <SvgIconPicker
              svgKey={category.svg_key}
              onSave={(key) =>
                saveItem((copy) => {
                  if (copy.type === CATEGORY_ICON_ITEM_TYPE)
                    setOrRemove(copy.categories[i] as Category, 'svg_key', key);
                })
              }
            />
          </div>
        ))}
      </Section>,
    );
  }
  return sections;
}
