// How a screen writes numbers of four or more digits: the page groups every
// one by three with "." ("100.000"), so a number shown spaced ("99 999") or
// bare ("100000") means the screen mixes forms. Written calculations stand
// digit by digit in their columns and are left out.

const groupedByThree = (digits) => digits.replace(/\B(?=(\d{3})+$)/g, '.');

/** A text from a lesson as the page shows it, its numbers of four or more digits grouped. */
export const shownNumbers = (text) =>
  text.replace(/(?<![\d.,])(?:\d{1,3}(?:[ \u00a0\u202f]\d{3})+|\d{4,})(?!\d|\.\d)/g, (number) =>
    groupedByThree(number.replace(/\D/g, '')),
  );

/** The numbers of four or more digits under `main` not written in groups joined by ".". */
export const ungroupedNumbers = (page) =>
  page.evaluate(() => {
    const WRITTEN = '[data-testid="column-calculation"], [data-testid="long-division"]';
    const UNGROUPED = /(?<![\d.,])(?:\d{1,3}(?:[ \u00a0\u202f]\d{3})+|\d{4,})(?!\d)/g;
    const found = [];
    const walker = document.createTreeWalker(document.querySelector('main'), NodeFilter.SHOW_TEXT);
    for (let node = walker.nextNode(); node; node = walker.nextNode()) {
      if (node.parentElement.closest(WRITTEN)) continue;
      found.push(...(node.data.match(UNGROUPED) ?? []));
    }
    return found;
  });

/**
 * Has the page note, at the moment the drop box first shows `answer` (any
 * text when `answer` is null), the box's text and the x of each cell of a
 * written column's rows that has no cell of the answer's row under it (cells
 * counted from the right; none without a column). Answers a function that
 * waits for that note. Noted in the page: on a busy machine the item may have
 * moved on before a read from here.
 */
export async function noteAnswerLanding(page, answer) {
  await page.evaluate(
    (expected) => {
      const centres = (row) =>
        [...row.children].map((cell) => {
          const box = cell.getBoundingClientRect();
          return box.left + box.width / 2;
        });
      const observer = new MutationObserver(() => {
        const slot = document.querySelector('[data-testid="drop-slot"]');
        const text = slot?.textContent;
        if (!text || (expected !== null && text.replace(/[.\s]/g, '') !== expected)) return;
        observer.disconnect();
        const column = slot.closest('[data-testid="column-calculation"]');
        const answerCells = centres(slot).reverse();
        window.quillamoAnswerLanding = {
          text: slot.textContent,
          outOfColumn: [...(column?.querySelectorAll('[data-testid="digit-row"]') ?? [])].flatMap(
            (row) =>
              centres(row)
                .reverse()
                .filter((x, i) => !(Math.abs(x - answerCells[i]) <= 0.5)),
          ),
        };
      });
      window.quillamoAnswerLanding = null;
      observer.observe(document.body, { childList: true, subtree: true, characterData: true });
    },
    answer === null ? null : String(answer),
  );
  return async () => {
    await page.waitForFunction(() => window.quillamoAnswerLanding !== null);
    return page.evaluate(() => window.quillamoAnswerLanding);
  };
}
