// What the lesson walk's drivers share: every choice carries the option as the
// document writes it in `data-value`, so one tap serves the choices shown only
// as a picture (shapes, bars, scales, angles, solids, stacked fractions) too.
import assert from 'node:assert/strict';

/** Waits for the feedback of a wrong answer. */
export const expectWrong = (page) => page.getByRole('status').getByText('🤔 Thử lại nhé').waitFor();

/** The choice carrying `value`. */
export const choice = (page, value) =>
  page.locator(`section [data-value=${JSON.stringify(String(value))}]`);

/** The values of the choices on screen, in their shown order. */
export const choiceValues = (page) =>
  page.locator('section [data-value]').evaluateAll((list) => list.map((b) => b.dataset.value));

/** A choice on screen other than `right`. */
export async function wrongValue(page, right) {
  const wrong = (await choiceValues(page)).find((value) => value !== String(right));
  assert.ok(wrong !== undefined, `a wrong choice beside ${right}`);
  return wrong;
}

/** Taps a choice other than `right` and waits for "wrong"; answers the value tapped. */
export async function tapWrong(page, right) {
  const wrong = await wrongValue(page, right);
  await choice(page, wrong).click();
  await expectWrong(page);
  return wrong;
}

/** Wrong first when asked, then the right choice. */
export async function answer(page, right, wrongFirst) {
  if (wrongFirst) await tapWrong(page, right);
  await choice(page, right).click();
}
