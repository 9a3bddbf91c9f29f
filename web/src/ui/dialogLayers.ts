// The open dialogs that hold the keys, kept on their elements: the one opened
// last is on top, and all of the page but it (and the controls it keeps
// outside itself) is inert, so neither a key nor a press reaches what lies
// beneath. What it made inert is marked, and only that is ever let go.

const LAYER = 'data-dialog-layer';
const KEEPS = 'data-dialog-keeps';
const HELD = 'data-dialog-held';

/** Any open dialog that holds the keys. */
export const OPEN_LAYER = `[${LAYER}]`;

const TABBABLE =
  'a[href], area[href], button, input:not([type="hidden"]), select, textarea, summary, iframe, [tabindex], [contenteditable]:not([contenteditable="false"])';

function openLayers(page: Document): HTMLElement[] {
  return [...page.querySelectorAll<HTMLElement>(OPEN_LAYER)].sort(
    (a, b) => Number(a.getAttribute(LAYER)) - Number(b.getAttribute(LAYER)),
  );
}

export const topLayer = (page: Document): HTMLElement | null => openLayers(page).at(-1) ?? null;

/** The dialog itself, then what it keeps outside itself (its own controls), in page order. */
function liveParts(dialog: HTMLElement): HTMLElement[] {
  const keeps = dialog.getAttribute(KEEPS);
  const kept = keeps
    ? [...dialog.ownerDocument.querySelectorAll<HTMLElement>(keeps)].filter(
        (part) => !part.contains(dialog) && !dialog.contains(part),
      )
    : [];
  return [dialog, ...kept].sort(inPageOrder);
}

function inPageOrder(a: Element, b: Element): number {
  if (a === b) return 0;
  return a.compareDocumentPosition(b) & Node.DOCUMENT_POSITION_FOLLOWING ? -1 : 1;
}

/** Every element beside the path from the body down to each live part. */
function beneath(page: Document, live: HTMLElement[]): Set<Element> {
  const path = new Set<Element>();
  for (const part of live)
    for (let up = part.parentElement; up !== null; up = up.parentElement) {
      path.add(up);
      if (up === page.body) break;
    }
  const under = new Set<Element>();
  for (const along of path)
    for (const child of along.children)
      if (!path.has(child) && !live.includes(child as HTMLElement)) under.add(child);
  return under;
}

/** Makes what lies beneath the top dialog inert, and lets go of what no longer does. */
export function holdBeneathTop(page: Document) {
  const top = topLayer(page);
  const wanted = top ? beneath(page, liveParts(top)) : new Set<Element>();
  for (const held of page.querySelectorAll(`[${HELD}]`))
    if (!wanted.has(held)) {
      held.removeAttribute('inert');
      held.removeAttribute(HELD);
    }
  for (const element of wanted)
    if (!element.hasAttribute('inert')) {
      element.setAttribute('inert', '');
      element.setAttribute(HELD, '');
    }
}

/**
 * Puts `dialog` on top; `keeps`, a selector, names controls outside it that
 * stay within reach with it.
 */
export function openLayer(dialog: HTMLElement, keeps?: string) {
  const page = dialog.ownerDocument;
  const below = topLayer(page);
  dialog.setAttribute(LAYER, String(below ? Number(below.getAttribute(LAYER)) + 1 : 1));
  if (keeps) dialog.setAttribute(KEEPS, keeps);
  holdBeneathTop(page);
}

export function closeLayer(dialog: HTMLElement, page: Document) {
  dialog.removeAttribute(LAYER);
  dialog.removeAttribute(KEEPS);
  holdBeneathTop(page);
}

function tabbable(element: HTMLElement): boolean {
  if (!element.matches(TABBABLE) || element.tabIndex < 0) return false;
  if (element.matches(':disabled') || element.closest('[inert]') !== null) return false;
  // The test environment draws nothing and cannot tell.
  return (
    typeof element.checkVisibility !== 'function' ||
    element.checkVisibility({ visibilityProperty: true })
  );
}

/** What Tab goes round while `dialog` is on top, in page order. */
function tabRound(dialog: HTMLElement): HTMLElement[] {
  return liveParts(dialog).flatMap((part) =>
    [part, ...part.querySelectorAll<HTMLElement>(TABBABLE)].filter(tabbable),
  );
}

/**
 * Where Tab (or, `backwards`, Shift+Tab) takes the focus from `from` while
 * `dialog` is on top: the next control of its round, round again from the
 * far end; from outside the round (the dialog itself, the page), the first
 * control after it, or the last before it.
 */
export function nextInRound(
  dialog: HTMLElement,
  from: Element | null,
  backwards: boolean,
): HTMLElement | undefined {
  const round = tabRound(dialog);
  const at = from === null ? -1 : round.indexOf(from as HTMLElement);
  if (at >= 0) return round[(at + (backwards ? round.length - 1 : 1)) % round.length];
  const after = (control: HTMLElement) =>
    from === null || inPageOrder(from, control) < 0 || from.contains(control);
  return backwards
    ? ([...round].reverse().find((control) => !after(control) && !control.contains(from)) ??
        round.at(-1))
    : (round.find(after) ?? round[0]);
}
