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
 * The x of each cell of a written column's rows that has no cell of the
 * answer's row under it (cells counted from the right).
 */
export const cellsOutOfColumn = (column) =>
  column.evaluate((element) => {
    const centres = (row) =>
      [...row.children].map((cell) => {
        const box = cell.getBoundingClientRect();
        return box.left + box.width / 2;
      });
    const answer = centres(element.querySelector('[data-testid="drop-slot"]')).reverse();
    return [...element.querySelectorAll('[data-testid="digit-row"]')].flatMap((row) =>
      centres(row)
        .reverse()
        .filter((x, i) => !(Math.abs(x - answer[i]) <= 0.5)),
    );
  });
