// Where the keyboard focus is, told the way a screen reader would name it.

/**
 * Null when the focus is on `locator`'s element; else what holds it: its role
 * (or tag) and the start of its name, or "nothing".
 */
export const focusAwayFrom = (locator) =>
  locator.evaluate((element) => {
    const at = document.activeElement;
    if (at === element) return null;
    if (at === null || at === document.body) return 'nothing';
    const name = (at.getAttribute('aria-label') ?? at.textContent).trim().slice(0, 40);
    return `${at.getAttribute('role') ?? at.tagName.toLowerCase()} "${name}"`;
  });
