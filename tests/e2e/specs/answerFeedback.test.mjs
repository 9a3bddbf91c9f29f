// After a wrong try, the right answer's praise is readable from the tap on
// (the old message only fades under it, for at most 150 ms) and stays until
// the item leaves. Measured inside Chromium on the animations themselves: at
// the moment the praise enters the document, each of its animations is looked
// at from its start.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { sampleLesson, seedProgress } from '../drivers/learnerHarness.mjs';
import { openSampleHome } from '../drivers/sampleHome.mjs';

const RIGHT = '🎉 Giỏi quá!';
const WRONG = '🤔 Thử lại nhé';
// The first screen of lesson 1.1 is a count to tap.
const { answer } = sampleLesson('1.1').cac_buoc[0].items[0];

/** In the page: watches the strip from before the tap until its item leaves. */
const watchPraise = (page) =>
  page.evaluate(
    ([right, wrong]) => {
      const record = (window.praiseRecord = { events: [] });
      const atStart = (element) =>
        element.getAnimations().map((animation) => {
          const { endTime, delay } = animation.effect.getComputedTiming();
          const now = animation.currentTime;
          animation.pause();
          animation.currentTime = 0;
          const style = getComputedStyle(element);
          const first = {
            opacity: Number(style.opacity),
            scale: new DOMMatrix(style.transform).a,
          };
          animation.currentTime = now;
          animation.play();
          return { endTime, delay, first };
        });
      let praise = null;
      let item = null;
      new MutationObserver(() => {
        if (!praise) {
          praise = [...document.querySelectorAll('[role=status] p')].find(
            (p) => p.textContent === right,
          );
          if (!praise) return;
          item = praise.closest('section');
          const old = [...item.querySelectorAll('[role=status] p')].find((p) =>
            p.textContent.startsWith(wrong),
          );
          record.praise = atStart(praise);
          record.old = old && { hidden: old.getAttribute('aria-hidden'), fade: atStart(old) };
          record.praiseOnTop = !!(
            old && old.compareDocumentPosition(praise) & Node.DOCUMENT_POSITION_FOLLOWING
          );
        }
        if (!praise.isConnected || praise.getAttribute('aria-hidden') === 'true') {
          record.events.push({ gone: !praise.isConnected, itemGone: !item.isConnected });
        }
        if (!item.isConnected) record.itemLeft = true;
      }).observe(document.body, {
        childList: true,
        subtree: true,
        attributes: true,
        attributeFilter: ['class', 'aria-hidden'],
      });
    },
    [RIGHT, WRONG],
  );

test('after a wrong try the praise shows at once and stays until the item leaves', async () => {
  const { host, page } = await openSampleHome();
  try {
    await seedProgress(page, { tutorialShown: true });
    await page.locator('[data-lesson-id="1.1"]').click();
    const numbers = page.locator('section button', { hasText: /^\d+$/ });
    await numbers.first().waitFor();
    const texts = await numbers.allTextContents();
    await numbers.nth(texts.findIndex((t) => Number(t) !== answer)).click();
    await page.getByRole('status').getByText(WRONG).waitFor();

    await watchPraise(page);
    await page.getByRole('button', { name: String(answer), exact: true }).click();
    // The next screen of the lesson, once the item has left.
    await page.getByRole('button', { name: 'Tiếp tục →' }).waitFor();
    const record = await page.evaluate(() => window.praiseRecord);

    assert.ok(record.praise.length > 0, 'the praise has its entrance');
    for (const { delay, first } of record.praise) {
      assert.equal(delay, 0);
      assert.equal(first.opacity, 1, 'opaque from its first frame');
      assert.ok(first.scale >= 0.75, `drawn at ${first.scale} of its size at first`);
    }
    assert.equal(record.old.hidden, 'true');
    assert.ok(record.praiseOnTop, 'the old message fades under the praise');
    for (const { endTime } of record.old.fade) assert.ok(endTime <= 150, `fades in ${endTime} ms`);
    assert.equal(record.itemLeft, true);
    // Nothing hid or removed the praise before its item left.
    assert.deepEqual(
      record.events.filter((e) => !e.itemGone),
      [],
    );
  } finally {
    await host.stop();
  }
});
