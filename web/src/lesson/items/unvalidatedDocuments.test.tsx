// Documents saved without validation may hold anything: no drawing may then
// show NaN or put NaN, Infinity or a negative size into the page.
import { renderToStaticMarkup } from 'react-dom/server';
import { LessonEnvironmentContext } from '../kit/lessonEnvironment';
import {
  FIXED_ENVIRONMENT,
  makeItem,
  setUpItemTests,
  type ItemFields,
} from '../testing/lessonTestKit';
import type { ItemType } from '../types';
import { rendererFor } from './ItemRenderer';

vi.mock('../../bridge');
vi.mock('../audio');

setUpItemTests();

const NUMBERS = ['abc', '', 0, -7, null];

/** Hostile values for the members each renderer reads. */
const MEMBERS: Partial<Record<ItemType, string[]>> = {
  tap_shape: [],
  ghep_hinh: ['missing_index'],
  xem_gio: ['gio'],
  tap_text: ['gio', 'phut'],
  so_sanh_do_dai: ['group_a', 'group_b'],
  do_do_dai: ['group_a'],
  tia_so: ['range_start', 'range_end', 'missing_value'],
  bar_model: ['part_a', 'part_b'],
  doc_can: ['kg', 'max_kg'],
  doc_binh_dong: ['lit', 'max_lit'],
  so_sanh_can: ['kg_a', 'kg_b', 'max_kg'],
  mul_array: ['rows', 'cols'],
  bieu_do_tranh: [],
  so_do_diem: ['segment_ratios'],
  nhiet_ke: ['celsius', 'min_c', 'max_c'],
  tien_viet_nam: [],
  so_do_thoi_gian: ['a', 'b'],
  bai_toan_3_dai_luong: ['quang_duong', 'thoi_gian', 'van_toc'],
};

const EXTRA: { [T in ItemType]?: ItemFields<T>[] } = {
  bar_model: [
    { model: 'part_whole', unknown: 'whole' },
    { model: 'compare', unknown: 'difference' },
  ],
  bieu_do_tranh: ['pictogram', 'table', 'bar_chart', 'pie_chart'].flatMap((display) => [
    {
      display,
      categories: [
        { label: 'A', count: 0, icon_count: -2 },
        { label: 'B', count: 0 },
      ],
    },
    {
      display,
      categories: [
        { label: 'A', count: 'x' },
        { label: 'B', count: 4, icon_count: 'y' },
      ],
    },
    { display, categories: 'A, B' },
  ]),
  tien_viet_nam: [
    {
      group_a: {
        bills: [
          { denomination: 'x', count: 2 },
          { denomination: 1000, count: -1 },
        ],
      },
    },
    { group_a: 'Lan', group_b: { bills: 'nhiều' } },
  ],
  so_do_diem: [
    { points: ['A', 'B', 'C'], segment_ratios: [0, 0] },
    { points: [], segment_ratios: [] },
  ],
  do_do_dai: [{ image_hint: 'bút chì', prompt: 'que tính' }],
  so_do_thoi_gian: [
    { op: 'x', a: 'abc', b: null },
    { op: '-', a: '1:2:3:4', b: 5 },
  ],
  tia_so: [{ range_start: 5, range_end: 1e9, missing_value: 6 }],
};

const cases = Object.entries(MEMBERS).flatMap(([type, members]) =>
  [
    ...NUMBERS.map((value) => Object.fromEntries(members!.map((m) => [m, value]))),
    ...(EXTRA[type as ItemType] ?? []),
  ].map((fields) => [type as ItemType, fields] as const),
);

const NEGATIVE_SIZE = /(?:width|height)(?:="|:\s*)-\d/;

describe('renderers given documents that were never validated', () => {
  // The markup as React writes it: a browser's style object would drop a NaN length unseen.
  it.each(cases)('%s with %j draws no NaN, Infinity or negative size', (type, fields) => {
    const Renderer = rendererFor(type);
    const html = renderToStaticMarkup(
      <LessonEnvironmentContext.Provider value={FIXED_ENVIRONMENT}>
        <Renderer
          item={makeItem(type, { answer: 1, ...fields })}
          lessonId="bai-test"
          stepIndex={0}
          itemIndex={0}
          onSolved={() => undefined}
        />
      </LessonEnvironmentContext.Provider>,
    );
    expect(html).not.toMatch(/NaN|Infinity/);
    expect(html).not.toMatch(NEGATIVE_SIZE);
  });
});
