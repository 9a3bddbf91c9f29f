// Drivers of the lesson walk for the items whose options are tapped (every
// item type without a driver of its own) and for `bieu_thuc_chu`, whose chips
// are dragged with the mouse.
import assert from 'node:assert/strict';
import { drag } from './learnerHarness.mjs';
import { noteAnswerLanding } from '../support/digitForms.mjs';
import { answer, choice, expectWrong, wrongValue } from './lessonWalkChoices.mjs';

/** Taps a wrong option first when asked, then the answer. */
export const tapOption = (page, item, wrongFirst) => answer(page, item.answer, wrongFirst);

/** Drags a chip onto the slot with the mouse; a wrong one shows there, then leaves. */
async function dropChip(page, item, wrongFirst) {
  const slot = page.getByTestId('drop-slot');
  if (wrongFirst) {
    await drag(page, choice(page, await wrongValue(page, item.answer)), slot);
    await expectWrong(page);
    await page.waitForFunction(
      () => !document.querySelector('[data-testid="drop-slot"]').textContent,
    );
  }
  const landing = await noteAnswerLanding(page, null);
  await drag(page, choice(page, item.answer), slot);
  assert.ok((await landing()).text.length > 0, 'the right value shows in the slot');
}

export const OPTION_DRIVERS = { bieu_thuc_chu: dropChip };
