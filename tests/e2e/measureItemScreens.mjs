// Per item type, how long an item screen takes from the player's move to it
// (the right answer's 900 ms pause ending) until its choices are in the page,
// enabled and laid out, as a ratio to a tap_count screen of the same run. The
// screens hold the heaviest drawings: a 6 × 6 × 6 block of cubes, a 10 × 10
// grid, a 12-part pie, four angles to tap and the drag context of chips.
import { OPTION_DRIVERS, tapOption } from './lessonWalkOptions.mjs';

const REFERENCES = 4;
const reference = (n) => ({
  type: 'tap_count',
  audio: `Màn đo ${n}: có mấy quả táo?`,
  image_hint: 'quả táo',
  answer: 3,
});

const ZERO = { day: '0', cao: '0', day_lon: '0', day_be: '0', ban_kinh: '0', duong_kinh: '0' };

/** One item of each type, in its canonical form. */
const MEASURED = [
  {
    type: 'duong_tron_nhan',
    center_label: 'O',
    diameter_points: ['A', 'B'],
    radius_point: 'M',
    options: ['OM', 'AB'],
    answer: 'OM',
  },
  {
    type: 'goc',
    vertex_label: 'O',
    ray_labels: ['A', 'B'],
    angle_deg: 150,
    options: ['Góc tù', 'Góc bẹt'],
    answer: 'Góc tù',
  },
  { type: 'tap_goc', options: [45, 90, 135, 180], answer: 135 },
  {
    type: 'quan_he_duong_thang',
    relation: 'cat_nhau',
    options: ['Vuông góc', 'Song song', 'Cắt nhau'],
    answer: 'Cắt nhau',
  },
  {
    type: 'suy_luan_duong_thang',
    given_a_b: 'song_song',
    given_b_c: 'vuong_goc',
    options: ['Vuông góc', 'Song song'],
    answer: 'Vuông góc',
  },
  {
    type: 'so_sanh_hinh',
    shape_a: 'vuong',
    shape_b: 'hinh_thoi',
    property: 'co_goc_vuong',
    options: ['Giống nhau', 'Khác nhau'],
    answer: 'Khác nhau',
  },
  { type: 'hinh_luoi', rows: 10, cols: 10, mode: 'perimeter', options: [40, 100], answer: 40 },
  {
    type: 'da_giac_canh',
    shape: 'tam_giac',
    side_lengths: [3, 4, 5],
    unit: 'cm',
    options: [12, 11],
    answer: 12,
  },
  {
    type: 'dien_tich_hinh',
    ...ZERO,
    shape: 'hinh_thang',
    mode: 'so_sanh',
    day_lon: '6',
    day_be: '4',
    cao: '3',
    shape_b: 'hinh_tron',
    ...Object.fromEntries(Object.entries(ZERO).map(([k, v]) => [`${k}_b`, v])),
    ban_kinh_b: '2',
    unit: 'cm',
    options: ['>', '<', '='],
    answer: '>',
  },
  { type: 'dem_khoi_don_vi', a: 6, b: 6, c: 6, options: ['216', '36'], answer: '216' },
  {
    type: 'the_tich_dien_tich_khoi',
    shape: 'hop_chu_nhat',
    mode: 'so_sanh',
    dai: '4',
    rong: '3',
    cao: '2',
    canh: '0',
    shape_b: 'lap_phuong',
    dai_b: '3',
    rong_b: '3',
    cao_b: '3',
    canh_b: '3',
    unit: 'cm',
    options: ['<', '>', '='],
    answer: '<',
  },
  {
    type: 'hinh_khai_trien',
    net_shape: 'hop_chu_nhat',
    options: ['khoi_lap_phuong', 'khoi_hop_chu_nhat', 'khoi_tru'],
    answer: 'khoi_hop_chu_nhat',
  },
  {
    type: 'phan_so',
    shape: 'circle',
    total_parts: 12,
    shaded_parts: 5,
    options: ['5/12', '7/12'],
    answer: '5/12',
  },
  {
    type: 'bien_doi_phan_so',
    mode: 'quy_dong',
    a: '1/4',
    b: '5/6',
    options: ['3/12; 10/12', '1/12; 5/12'],
    answer: '3/12; 10/12',
  },
  {
    type: 'phep_tinh_phan_so',
    op: '+',
    a: '1/2',
    b: '1/3',
    options: ['5/6', '2/5'],
    answer: '5/6',
  },
  {
    type: 'so_thap_phan',
    mode: 'compare',
    a: '3.45',
    b: '3.5',
    hoi: 'lon_hon',
    options: ['3.45', '3.5'],
    answer: '3.5',
  },
  {
    type: 'phep_tinh_thap_phan',
    op: 'x',
    a: '1.5',
    b: '2.4',
    options: ['3.60', '3.6'],
    answer: '3.60',
  },
  { type: 'tim_x', op: ':', a: 48, b: 6, c: 8, unknown_slot: 'b', options: [6, 8], answer: 6 },
  { type: 'bieu_thuc', expression: '1200 + 3500 x 2', options: [8200, 9400], answer: 8200 },
  {
    type: 'bieu_thuc_chu',
    expression: 'a + 25',
    variable: 'a',
    value: 15,
    options: [40, 30, 10],
    answer: 40,
  },
  { type: 'ti_so', a: 6, b: 8, options: ['3:4', '4:3'], answer: '3:4' },
  { type: 'ti_so_phan_tram', a: 1, b: 8, options: ['12.5%', '8%'], answer: '12.5%' },
  { type: 'gia_tri_phan_tram', percent: 20, n: 1500, options: ['300', '30'], answer: '300' },
  {
    type: 'tim_hai_so_tu_ti_so',
    quan_he: 'hieu',
    gia_tri: 12,
    ti_so_a: 5,
    ti_so_b: 2,
    hoi: 'so_lon',
    label_a: 'Số lớn',
    label_b: 'Số bé',
    options: ['20', '8'],
    answer: '20',
  },
].map((item) => ({ audio: `Màn đo: ${item.type}.`, ...item }));

const SCREENS = [...Array.from({ length: REFERENCES }, (_, n) => reference(n)), ...MEASURED];

/** The lesson that plays the reference screens, then one screen of each type. */
export function itemScreensLesson(lessonId) {
  return {
    lesson_id: lessonId,
    chu_de: 1,
    ten_bai: 'Đo màn hình bài tập',
    cac_buoc: [{ loai: 'luyen_tap', items: SCREENS }],
  };
}

/**
 * Before the page loads: marks when a 900 ms pause ends (the player moves on),
 * and records, for each move, the time until enabled choices are laid out.
 */
export async function watchScreenChanges(page) {
  await page.addInitScript(() => {
    window.__screenTimes = [];
    const plainSetTimeout = window.setTimeout;
    window.setTimeout = (run, ms, ...args) =>
      plainSetTimeout(
        ms === 900 && typeof run === 'function'
          ? () => {
              window.__movedAt = performance.now();
              run(...args);
            }
          : run,
        ms,
        ...args,
      );
    new MutationObserver(() => {
      if (window.__movedAt === undefined) return;
      if (!document.querySelector('section [data-value]:not([disabled])')) return;
      // Style and layout now, as the first frame of the screen would.
      void document.body.offsetHeight;
      window.__screenTimes.push(performance.now() - window.__movedAt);
      window.__movedAt = undefined;
    }).observe(document, { childList: true, subtree: true, attributes: true });
  });
}

const median = (list) => [...list].sort((a, b) => a - b)[list.length >> 1];

/** Plays the lesson `runs` times from the map; answers each type's median and ratio. */
export async function measureItemScreens(page, runs, openLesson) {
  const times = SCREENS.map(() => []);
  for (let run = 0; run < runs; run++) {
    await page.evaluate(() => {
      window.__screenTimes = [];
      window.__movedAt = undefined;
    });
    await openLesson();
    for (const item of SCREENS) {
      await page.locator('section p', { hasText: item.audio }).waitFor();
      await (OPTION_DRIVERS[item.type] ?? tapOption)(page, item, false);
      await page.getByRole('status').getByText('🎉 Giỏi quá!').waitFor();
    }
    await page.getByRole('button', { name: 'Về trang chủ' }).click();
    const measured = await page.evaluate(() => window.__screenTimes);
    if (measured.length !== SCREENS.length - 1) {
      throw new Error(`${measured.length} screen changes seen, ${SCREENS.length - 1} expected`);
    }
    // The first screen is reached without a pause before it.
    measured.forEach((ms, i) => times[i + 1].push(ms));
  }
  const reference = median(times.slice(1, REFERENCES).flat());
  return {
    reference,
    types: MEASURED.map((item, i) => {
      const ms = median(times[REFERENCES + i]);
      return { type: item.type, ms, ratio: ms / reference };
    }),
  };
}
