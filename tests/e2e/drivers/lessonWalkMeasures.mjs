// Drivers of the lesson walk for the shape and text, number-line and diagram,
// measurement and time, length, money and chart items; each driver also checks
// what its item drew.
import assert from 'node:assert/strict';
import { answer, choice, choiceValues, tapWrong } from './lessonWalkChoices.mjs';

/** A wrong value shows in the picture's gap, then leaves it; then the right one stays. */
async function answerIntoGap(page, gap, right, wrongFirst) {
  const handle = await gap.elementHandle();
  if (wrongFirst) {
    // The page notes each text of the gap: on a busy machine the wrong value
    // may have left again before a read from here.
    await handle.evaluate((el) => {
      el.shownTexts = [];
      new MutationObserver(() => el.shownTexts.push(el.textContent)).observe(el, {
        childList: true,
        subtree: true,
        characterData: true,
      });
    });
    const wrong = await tapWrong(page, right);
    await page.waitForFunction((el) => el.textContent === '?', handle);
    assert.ok((await handle.evaluate((el) => el.shownTexts)).includes(wrong), `${wrong} shown`);
  }
  await choice(page, right).click();
  // Waited for on the element itself: the item may move on before a read from here.
  await page.waitForFunction(([el, value]) => el.textContent === value, [handle, String(right)]);
}

const transform = (page, testId) => page.getByTestId(testId).getAttribute('transform');

export const MEASURE_DRIVERS = {
  async tap_shape(page, item, wrongFirst) {
    assert.deepEqual((await choiceValues(page)).sort(), [...item.options].sort());
    await answer(page, item.answer, wrongFirst);
  },

  async ghep_hinh(page, item, wrongFirst) {
    const place = page.getByTestId('empty-place');
    assert.equal(await place.textContent(), '?');
    await answer(page, item.answer, wrongFirst);
    await place.locator('svg, [data-testid="shape-triangle"]').waitFor();
  },

  async xem_gio(page, item, wrongFirst) {
    assert.equal(await transform(page, 'hour-hand'), `rotate(${(item.gio % 12) * 30} 80 80)`);
    await answer(page, item.answer, wrongFirst);
  },

  async tap_text(page, item, wrongFirst) {
    if (item.gio != null) await page.getByTestId('analog-clock').waitFor();
    await answer(page, item.answer, wrongFirst);
  },

  async so_sanh_do_dai(page, item, wrongFirst) {
    const widths = await page
      .getByTestId('length-bar')
      .evaluateAll((bars) => bars.map((b) => b.getBoundingClientRect().width));
    assert.equal(Math.max(...widths), 220);
    await answer(page, item.answer, wrongFirst);
  },

  async do_do_dai(page, item, wrongFirst) {
    assert.equal(await page.getByTestId('unit-row').locator('svg').count(), item.group_a);
    await answer(page, item.group_a, wrongFirst);
  },

  async tia_so(page, item, wrongFirst) {
    await answerIntoGap(page, page.getByTestId('number-gap'), item.answer, wrongFirst);
  },

  async bar_model(page, item, wrongFirst) {
    const hidden = page.locator('[data-testid="segment-bar"][data-hidden="true"]');
    await answerIntoGap(page, hidden, item.answer, wrongFirst);
  },

  async doc_can(page, item, wrongFirst) {
    const needle = await page.getByTestId('dial-needle').getAttribute('style');
    assert.match(needle, new RegExp(`rotate\\(${(item.kg / item.max_kg) * 320}deg\\)`));
    await answer(page, item.answer, wrongFirst);
  },

  async doc_binh_dong(page, item, wrongFirst) {
    const style = await page.getByTestId('jug-liquid').getAttribute('style');
    assert.match(style, new RegExp(`height: ${(item.lit / item.max_lit) * 100}%`));
    await answer(page, item.answer, wrongFirst);
  },

  async so_sanh_can(page, item, wrongFirst) {
    assert.deepEqual(await choiceValues(page), item.options);
    await answer(page, item.answer, wrongFirst);
  },

  async mul_array(page, item, wrongFirst) {
    // Every cell of the array is drawn, pictures included once they have loaded.
    await page.waitForFunction(
      (count) => document.querySelector('[data-testid="dot-grid"]')?.children.length === count,
      item.rows * item.cols,
    );
    await answer(page, item.answer, wrongFirst);
  },

  async bieu_do_tranh(page, item, wrongFirst) {
    const rows = page.getByTestId('pictogram-row');
    if (await rows.count()) {
      // One line per category, every picture of one size: rows compare by length.
      const boxes = await rows.evaluateAll((list) =>
        list.map((row) =>
          [...row.lastElementChild.children].map((picture) => {
            const { top, width } = picture.getBoundingClientRect();
            return { top, width };
          }),
        ),
      );
      assert.deepEqual(
        boxes.map((row) => new Set(row.map((b) => b.top)).size),
        boxes.map((row) => (row.length > 0 ? 1 : 0)),
      );
      assert.equal(new Set(boxes.flat().map((b) => b.width)).size, 1);
    }
    await answer(page, item.answer, wrongFirst);
  },

  async so_do_diem(page, item, wrongFirst) {
    const labels = await page.getByTestId('segment-diagram').locator('text').allTextContents();
    for (const point of item.points) assert.ok(labels.includes(point), `point ${point} drawn`);
    await answer(page, item.answer, wrongFirst);
  },

  async nhiet_ke(page, item, wrongFirst) {
    const marks = await page.getByTestId('thermometer-mark').allTextContents();
    assert.deepEqual([marks[0], marks.at(-1)], [`${item.min_c}°C`, `${item.max_c}°C`]);
    await answer(page, item.answer, wrongFirst);
  },

  async tien_viet_nam(page, item, wrongFirst) {
    const notes = [item.group_a, item.group_b ?? { bills: [] }]
      .flatMap((g) => g.bills)
      .reduce((n, bill) => n + bill.count, 0);
    await page
      .getByAltText(/ đồng$/)
      .nth(notes - 1)
      .waitFor();
    await answer(page, item.answer, wrongFirst);
  },

  async so_do_thoi_gian(page, item, wrongFirst) {
    await answer(page, item.answer, wrongFirst);
  },

  async bai_toan_3_dai_luong(page, item, wrongFirst) {
    await answer(page, item.answer, wrongFirst);
  },
};

/** How many library icons the item draws once its icons are in. */
export function iconCount(item) {
  const keys = item.svg_keys?.length ? item.svg_keys.length : item.svg_key ? 1 : 0;
  if (item.type === 'mul_array') return item.svg_key ? item.rows * item.cols : 0;
  if (item.type === 'bieu_do_tranh') {
    if (item.display && item.display !== 'pictogram') return 0;
    return item.categories.reduce((n, c) => n + (c.svg_key ? c.icon_count : 0), 0);
  }
  return ['tap_text', 'bar_model', 'doc_can', 'doc_binh_dong'].includes(item.type) ? keys : 0;
}

/** A name for each drawing the item types tell apart, for one screenshot each. */
export function variantOf(item) {
  switch (item.type) {
    case 'bieu_do_tranh':
      return `${item.type}-${item.display || 'pictogram'}`;
    case 'bar_model':
      return `${item.type}-${item.model}`;
    case 'tien_viet_nam':
      return `${item.type}-${item.question_type}`;
    case 'bai_toan_3_dai_luong':
      return `${item.type}-${item.hoi}`;
    case 'so_do_thoi_gian':
      return `${item.type}-${{ '+': 'cong', '-': 'tru', x: 'nhan', ':': 'chia' }[item.op]}`;
    case 'tap_text':
      return `${item.type}-${item.gio != null ? 'clock' : item.svg_keys ? 'icons' : 'blank'}`;
    default:
      return item.type;
  }
}
