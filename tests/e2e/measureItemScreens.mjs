// Item screens of the shape and text, diagram, measure, length, money and
// chart types against a tap_count screen in the same run: the time from the
// screen's start (the previous item reports 900 ms after its right answer) to
// its choices being interactive, and the content requests the screen makes
// (each library icon fetches the icon library by itself).

/** The lesson played for the figures; its heaviest screens are the ones the goal names. */
export function measurementLesson(lessonId) {
  const fruit = (label, key) => ({
    label,
    count: 15,
    icon_count: 15,
    image_hint: label,
    svg_key: key,
  });
  const tapCount = (audio) => ({ type: 'tap_count', audio, image_hint: 'quả táo', answer: 5 });
  const items = [
    tapCount('Đếm xem có mấy quả táo.'),
    {
      type: 'tap_shape',
      audio: 'Chạm vào hình tròn.',
      options: ['tron', 'vuong', 'tam_giac'],
      answer: 'tron',
    },
    {
      type: 'ghep_hinh',
      audio: 'Hình nào tiếp theo?',
      pieces: ['tron', 'vuong', 'tron', 'vuong'],
      missing_index: 3,
      options: ['tron', 'vuong'],
      answer: 'vuong',
    },
    { type: 'xem_gio', audio: 'Đồng hồ chỉ mấy giờ?', gio: 3, options: [2, 3, 4], answer: 3 },
    {
      type: 'tap_text',
      audio: 'Kim dài chỉ số mấy?',
      gio: 9,
      phut: 0,
      svg_keys: ['qua_tao', 'bong_hoa'],
      options: ['12', '9'],
      answer: '12',
    },
    {
      type: 'so_sanh_do_dai',
      audio: 'Bút chì nào dài hơn?',
      group_a: 9,
      group_b: 5,
      options: ['bút chì màu đỏ', 'bút chì màu vàng'],
      answer: 'bút chì màu đỏ',
    },
    {
      type: 'do_do_dai',
      audio: 'Cây chổi dài bao nhiêu que tính?',
      image_hint: 'cây chổi',
      prompt: 'que tính',
      group_a: 15,
      answer: 15,
    },
    {
      type: 'tia_so',
      audio: 'Số nào còn thiếu?',
      range_start: 10,
      range_end: 19,
      missing_value: 15,
      options: [14, 15, 16],
      answer: 15,
    },
    {
      type: 'bar_model',
      audio: 'Hơn kém bao nhiêu?',
      model: 'compare',
      part_a: 18,
      part_b: 12,
      part_a_label: 'Lan',
      part_b_label: 'Minh',
      unknown: 'difference',
      svg_keys: ['quyen_vo'],
      options: [5, 6, 30],
      answer: 6,
    },
    {
      type: 'doc_can',
      audio: 'Túi gạo nặng mấy ki-lô-gam?',
      kg: 3,
      max_kg: 10,
      svg_keys: ['tui_gao'],
      options: [2, 3, 4],
      answer: 3,
    },
    {
      type: 'doc_binh_dong',
      audio: 'Bình có mấy lít?',
      lit: 4,
      max_lit: 10,
      options: [4, 5],
      answer: 4,
    },
    {
      type: 'so_sanh_can',
      audio: 'Vật nào nặng hơn?',
      kg_a: 2,
      kg_b: 6,
      max_kg: 10,
      options: ['Quả bưởi', 'Quả dưa'],
      answer: 'Quả dưa',
    },
    {
      type: 'mul_array',
      audio: 'Có tất cả bao nhiêu quả táo?',
      rows: 10,
      cols: 10,
      unknown: 'total',
      svg_key: 'qua_tao',
      options: [100, 20],
      answer: 100,
    },
    {
      type: 'bieu_do_tranh',
      audio: 'Có tất cả bao nhiêu?',
      display: 'pictogram',
      question_type: 'total',
      categories: [
        fruit('Táo', 'qua_tao'),
        fruit('Hoa', 'bong_hoa'),
        fruit('Sao', 'ngoi_sao'),
        fruit('Cá', 'con_ca'),
      ],
      options: [60, 45],
      answer: 60,
    },
    {
      type: 'so_do_diem',
      audio: 'Đoạn AC dài bao nhiêu?',
      points: ['A', 'B', 'C'],
      segment_labels: ['2 km', '3 km'],
      segment_ratios: [2, 3],
      options: ['5 km', '1 km'],
      answer: '5 km',
    },
    {
      type: 'nhiet_ke',
      audio: 'Nhiệt kế chỉ bao nhiêu độ C?',
      celsius: 30,
      min_c: 0,
      max_c: 50,
      options: [25, 30],
      answer: 30,
    },
    {
      type: 'tien_viet_nam',
      audio: 'Có tất cả bao nhiêu tiền?',
      question_type: 'total',
      group_a: {
        bills: [1000, 2000, 5000, 10000].map((denomination) => ({ denomination, count: 6 })),
      },
      options: [108000, 100000],
      answer: 108000,
    },
    {
      type: 'so_do_thoi_gian',
      audio: 'Cộng hai số đo thời gian.',
      a: '2:45:00',
      op: '+',
      b: '1:30:00',
      options: ['4:15:00', '3:15:00'],
      answer: '4:15:00',
    },
    {
      type: 'bai_toan_3_dai_luong',
      audio: 'Tính vận tốc.',
      hoi: 'van_toc',
      don_vi: 'km/h',
      quang_duong: '120',
      thoi_gian: '3',
      van_toc: '0',
      options: ['40', '360'],
      answer: '40',
    },
    tapCount('Đếm lại xem có mấy quả táo.'),
  ];
  return {
    lesson_id: lessonId,
    chu_de: 1,
    ten_bai: 'Đo màn hình',
    cac_buoc: [{ loai: 'luyen_tap', items }],
  };
}

const rightValue = (item) => (item.type === 'do_do_dai' ? item.group_a : item.answer);

/**
 * Records, in the page, when each tap on a choice happens and when each new
 * item screen first shows enabled choices; content requests are kept in full.
 */
function instrument(page) {
  return page.evaluate(() => {
    performance.setResourceTimingBufferSize(100000);
    performance.clearResourceTimings();
    const record = { taps: [], screens: [] };
    window.itemScreens = record;
    addEventListener('click', () => record.taps.push(performance.now()), { capture: true });
    let seen = null;
    const frame = () => {
      if (record.done) return;
      const section = document.querySelector('main section');
      if (section && section !== seen && section.querySelector('[data-value]:enabled')) {
        seen = section;
        record.screens.push(performance.now());
      }
      requestAnimationFrame(frame);
    };
    requestAnimationFrame(frame);
  });
}

/** One play of the lesson from the map: per item, its start-to-interactive time and requests. */
async function playOnce(page, lesson) {
  await instrument(page);
  await page.locator(`[data-lesson-id="${lesson.lesson_id}"]`).click();
  const items = lesson.cac_buoc[0].items;
  for (const [index, item] of items.entries()) {
    await page.waitForFunction((n) => window.itemScreens.screens.length > n, index, {
      polling: 'raf',
    });
    await page.locator(`section [data-value=${JSON.stringify(String(rightValue(item)))}]`).click();
  }
  await page.getByRole('button', { name: 'Về trang chủ' }).waitFor();
  const figures = await page.evaluate((count) => {
    const { taps, screens } = window.itemScreens;
    const entries = performance.getEntriesByType('resource');
    // The first screen starts with the tap on the map, the others 900 ms after the last tap.
    const starts = screens.map((at, i) =>
      i === 0 ? taps[0] : taps.filter((t) => t < at).at(-1) + 900,
    );
    return Array.from({ length: count }, (_, i) => {
      const start = starts[i];
      const end = starts[i + 1] ?? Infinity;
      const requests = entries.filter((e) => e.startTime >= start && e.startTime < end);
      return {
        ms: screens[i] - start,
        content: requests.filter((e) => e.name.includes('zeb.localhost')).length,
        library: requests.filter((e) => e.name.includes('svg-library.json')).length,
        probes: requests.filter((e) => e.name.includes('content_asset_exists')).length,
      };
    });
  }, items.length);
  await page.evaluate(() => (window.itemScreens.done = true));
  await page.getByRole('button', { name: 'Về trang chủ' }).click();
  return figures;
}

const median = (list) => [...list].sort((a, b) => a - b)[list.length >> 1];

/** Plays the lesson `runs` times and prints one line per item type. */
export async function measureItemScreens(page, lesson, runs) {
  const plays = [];
  for (let i = 0; i < runs; i++) plays.push(await playOnce(page, lesson));
  const items = lesson.cac_buoc[0].items;
  const byType = new Map();
  for (const play of plays)
    for (const [index, figure] of play.entries()) {
      const type = items[index].type;
      if (index === 0) continue; // the first screen also carries the lesson's loading
      byType.set(type, [...(byType.get(type) ?? []), figure]);
    }
  const reference = median(byType.get('tap_count').map((f) => f.ms));
  console.log(
    `item screen start → choices interactive, median of ${runs} runs, ratio to tap_count:`,
  );
  for (const [type, figures] of byType) {
    const ms = median(figures.map((f) => f.ms));
    const pick = (key) => median(figures.map((f) => f[key]));
    console.log(
      `  ${type.padEnd(22)} ${ms.toFixed(1).padStart(6)} ms  ×${(ms / reference).toFixed(2)}  ` +
        `content requests ${pick('content')} (library ${pick('library')}), probes ${pick('probes')}`,
    );
  }
}
