// Plays the screens of a sample lesson in the page as a child would: taps,
// and drags with the mouse. Knows the renderers of the sample's item types.
import assert from 'node:assert/strict';
import { drag } from './learnerHarness.mjs';
import { expectWrong } from './lessonWalkChoices.mjs';
import { MEASURE_DRIVERS } from './lessonWalkMeasures.mjs';
import { OPTION_DRIVERS, tapOption } from './lessonWalkOptions.mjs';
import { noteAnswerLanding, shownNumbers, ungroupedNumbers } from '../support/digitForms.mjs';
import { ITEM_TYPES } from '../support/itemTypes.mjs';

const RIGHT = '🎉 Giỏi quá!';

/** The player's screens of a lesson document, in order. */
export function screensOf(lesson) {
  return lesson.cac_buoc.flatMap((step, stepIndex) =>
    step.loai === 'kham_pha'
      ? [{ kind: 'kham_pha', stepIndex, step }]
      : step.items.map((item, itemIndex) => ({
          kind: 'item',
          stepIndex,
          itemIndex,
          item,
        })),
  );
}

const button = (page, name) => page.getByRole('button', { name, exact: true });

/** Taps one choice among the numbers shown, right or wrong. */
async function tapNumber(page, answer, right) {
  if (right) return button(page, String(answer)).click();
  const names = await page
    .locator('section button')
    .evaluateAll((list) => list.map((b) => b.textContent));
  const wrong = names.find((n) => /^\d+$/.test(n) && Number(n) !== answer);
  await button(page, wrong).click();
  await expectWrong(page);
}

/** Wrong first when asked, then the right number. */
async function answerNumber(page, answer, wrongFirst) {
  if (wrongFirst) await tapNumber(page, answer, false);
  await tapNumber(page, answer, true);
}

/** A number chip to drag, found by its value (it shows the value's digits grouped). */
const chip = (page, value) => page.locator(`section button[data-value="${value}"]`);

/** Taps the group of pictures whose count is the answer. */
async function tapQuantity(page, item, wrongFirst) {
  const card = (n) => page.locator(`[data-testid="quantity-card"][aria-label="${n}"]`);
  if (wrongFirst) {
    await card(item.options.find((o) => o !== item.answer)).click();
    await expectWrong(page);
  }
  await card(item.answer).click();
}

const OWN_DRIVERS = {
  ...MEASURE_DRIVERS,
  ...OPTION_DRIVERS,

  async drag_group(page, item, wrongFirst) {
    const bowl = page.getByTestId('bowl');
    await drag(page, page.getByTestId('group-a'), bowl);
    await page.getByTestId('group-a').waitFor({ state: 'detached' });
    await drag(page, page.getByTestId('group-b'), bowl);
    await page.getByText(`Chúng ta có mấy ${item.image_hint}?`, { exact: true }).waitFor();
    assert.equal(await bowl.locator('span').count(), item.group_a + item.group_b);
    await answerNumber(page, item.answer, wrongFirst);
  },

  async tap_count(page, item, wrongFirst) {
    await answerNumber(page, item.answer, wrongFirst);
  },

  async drag_number(page, item, wrongFirst) {
    const slot = page.getByTestId('drop-slot');
    if (wrongFirst) {
      const wrong = item.options.find((o) => o !== item.answer);
      await drag(page, chip(page, wrong), slot);
      await expectWrong(page);
      // The wrong number shows in the box, then leaves it.
      await page.waitForFunction(
        () => !document.querySelector('[data-testid="drop-slot"]').textContent,
      );
    }
    const landing = await noteAnswerLanding(page, item.answer);
    await drag(page, chip(page, item.answer), slot);
    const { text, outOfColumn } = await landing();
    // The box shows the number with its digit groups.
    assert.equal(text.replace(/[.\s]/g, ''), String(item.answer));
    // Under a written column, each digit of the answer stands in its column.
    assert.deepEqual(outOfColumn, []);
  },

  async match_pairs(page, item, wrongFirst) {
    // A left card shows its number as pictures, place-value blocks or its words.
    const cards = page.getByTestId('match-card');
    const shown = await cards.evaluateAll((list) =>
      list.map((card) => ({
        pictures: card.querySelectorAll('[data-testid="emoji-count"] > span').length,
        blocks:
          100 * card.querySelectorAll('[data-testid="hundred-plate"]').length +
          10 * card.querySelectorAll('[data-testid="ten-bar"]').length +
          card.querySelectorAll('[data-testid="unit-cube"]').length,
        text: card.textContent,
      })),
    );
    const pairOf = ({ pictures, blocks, text }) =>
      item.pairs.find(
        (p) => p.label && text.includes(shownNumbers(p.label.replaceAll('**', ''))),
      ) ?? item.pairs.find((p) => p.number === (p.hundreds === undefined ? pictures : blocks));
    // The right side shows the written sum, else the number, digits grouped for display.
    const bare = (text) => text.replace(/[\s.\u00a0\u202f]/g, '');
    const rightTexts = await page
      .locator('section button[aria-pressed]:not([data-testid="match-card"])')
      .allTextContents();
    const rightOf = (pair) =>
      rightTexts.find((t) => bare(t) === bare(pair.sum_label ?? String(pair.number)));
    const pairs = shown.map(pairOf);
    if (wrongFirst) {
      await cards.nth(0).click();
      await button(page, rightOf(pairs[1])).click();
      await expectWrong(page);
    }
    for (const [index, pair] of pairs.entries()) {
      await cards.nth(index).click();
      await button(page, rightOf(pair)).click();
    }
  },

  async choose_sign(page, item, wrongFirst) {
    if (wrongFirst) {
      await button(
        page,
        item.options.find((o) => o !== item.answer),
      ).click();
      await expectWrong(page);
    }
    await button(page, item.answer).click();
  },

  async tap_bigger(page, item, wrongFirst) {
    await tapQuantity(page, item, wrongFirst);
  },

  async tap_smaller(page, item, wrongFirst) {
    await tapQuantity(page, item, wrongFirst);
  },
};

/** A driver for every item type of the contract: tapping its options unless it has its own. */
const RENDERERS = Object.fromEntries(
  ITEM_TYPES.map((type) => [type, OWN_DRIVERS[type] ?? tapOption]),
);

/** The text of the right-hand button of the pair of number `n`, as the page writes it. */
export function rightNameOf(item, n) {
  const pair = item.pairs.find((p) => p.number === n);
  const grouped = (digits) => digits.replace(/\B(?=(\d{3})+$)/g, '.');
  return pair.sum_label?.replace(/\d{4,}/g, grouped) ?? grouped(String(n));
}

/** The right-hand button of the pair of number `n`. */
export function rightButtonOf(page, item, n) {
  const name = rightNameOf(item, n);
  const pattern = name.replace(/[.+]/g, '\\$&').replace(/ /g, '\\s');
  return page.locator('section button:not([data-testid="match-card"])', {
    hasText: new RegExp(`^${pattern}$`),
  });
}

/**
 * Plays every screen; `wrongFirst(screen)` says which items get a wrong answer
 * before the right one, and `onItem(screen)` runs when an item shows, before
 * any answer. Resolves once the last item has been solved.
 */
export async function playLesson(page, lesson, wrongFirst, onItem = async () => {}) {
  for (const screen of screensOf(lesson)) {
    if (screen.kind === 'kham_pha') {
      // The step's picture, or its description while the picture is looked for.
      const { visual } = screen.step.noi_dung;
      await page
        .getByRole('img', { name: visual, exact: true })
        .or(page.getByText(shownNumbers(visual), { exact: true }))
        .first()
        .waitFor();
      assert.deepEqual(await ungroupedNumbers(page), [], `explore step ${screen.stepIndex}`);
      await button(page, 'Tiếp tục →').click();
      continue;
    }
    const { item } = screen;
    const question = page.locator('section p', { hasText: shownNumbers(item.audio) });
    await question.waitFor();
    const shownQuestion = await question.elementHandle();
    const play = RENDERERS[item.type];
    assert.ok(play, `no driver for ${item.type}`);
    assert.deepEqual(await ungroupedNumbers(page), [], item.audio);
    await onItem(screen);
    await play(page, item, wrongFirst(screen));
    // The praise shows after the hint has faded; a busy machine may only see the item go.
    await page.waitForFunction(
      ([shown, right]) =>
        !shown.isConnected ||
        [...document.querySelectorAll('[role="status"]')].some((s) =>
          s.textContent.includes(right),
        ),
      [shownQuestion, RIGHT],
    );
    // The next item may ask the same question: wait for this item's own text to go.
    await page.waitForFunction((shown) => !shown.isConnected, shownQuestion);
  }
}
