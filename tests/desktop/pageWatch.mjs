// What a page saw of a hand's presses, told to the test as it happens: a page
// scenario calls `watchPage(state)` (WATCH_PAGE puts it in scope), which
// notes a snapshot each time it changes; the test waits on snapshots with
// `pageWatch(window).next(matches, what)`.
import { scenarioNote } from './storageLearner.mjs';

/**
 * Page-side: `heldOpen()` keeps the scenario running for the test's hand;
 * `centre(element)` is where the hand aims at it, in the window;
 * `standingStill(element)` resolves once its box has not moved over two
 * frames (a page drawn, its pictures in place), so that a hand aims where it
 * will stay; `wordsInButtonsPlace()` as below; `watchPage(state)` notes
 * `{ seq, tag, ...state(), presses, pressed, keys, focus, selection }`
 * whenever it differs from the last one noted, once the events and
 * renders under way are done. `tag` is the double-click time the shell told
 * the page; `presses` holds each release of the pointer (`at` the event's
 * time, `on` the control under it, `count` the engine's click count of the
 * click that followed, or null when the page's gesture guard swallowed that
 * click); `pressed` the control of each click, from the pointer or a key,
 * that got past the guard; `keys` counts the keys pressed ("Enter"), their
 * repeats ("Enter repeat") and releases ("Enter up") that got past it;
 * `focus` names the focused control, `selection` the text selected. A control is named by its label or
 * text, and the id of the child whose row holds it: "🗑 Xoá hồ sơ (p-an)".
 * It answers a function that notes the snapshot of the moment, if new, and
 * answers it: called before a scenario notes a step, the test reads the page
 * as it stood then.
 */
export const WATCH_PAGE = `const controlName = (node) => {
  const control = node instanceof Element ? node.closest('button, input, a[href], select, textarea') : null;
  if (!control) return null;
  const name = control.getAttribute('aria-label') ?? control.textContent.trim();
  const row = control.closest('[data-testid^="profile-"]')?.dataset.testid.slice('profile-'.length);
  return row ? name + ' (' + row + ')' : name;
};
const watchPage = (state) => {
  const tag = document.querySelector('meta[name="quillamo-double-click-ms"]')?.content ?? null;
  const presses = [];
  const pressed = [];
  const keys = {};
  let seq = 0;
  let noted = '';
  const snapshot = () => {
    const text = JSON.stringify({ tag, ...state(), presses, pressed, keys, focus: controlName(document.activeElement), selection: getSelection().toString() });
    if (text === noted) return;
    noted = text;
    note(JSON.stringify({ seq: seq++, ...JSON.parse(text) }));
  };
  const later = () => setTimeout(snapshot);
  // Releases, unlike presses, reach every listener: the guard cancels a
  // swallowed press, and the engine then sends no mouse events for it.
  window.addEventListener('pointerup', (event) => {
    presses.push({ at: event.timeStamp, on: controlName(event.target), count: null });
    later();
  }, true);
  document.addEventListener('click', (event) => {
    pressed.push(controlName(event.target));
    if (event.detail > 0 && presses.length > 0) presses.at(-1).count = event.detail;
    later();
  }, true);
  const key = (name) => {
    keys[name] = (keys[name] ?? 0) + 1;
    later();
  };
  document.addEventListener('keydown', (event) => key(event.key + (event.repeat ? ' repeat' : '')), true);
  document.addEventListener('keyup', (event) => key(event.key + ' up'), true);
  new MutationObserver(later).observe(document.body, { subtree: true, childList: true, attributes: true, characterData: true });
  snapshot();
  return () => {
    snapshot();
    return JSON.parse(noted);
  };
};
// Holds the scenario open until the window closes: a promise nothing refers
// to is collected, and the web view ends the scenario with it.
const heldOpen = () => new Promise((resolve) => (window.quillamoScenarioEnd = resolve));
const centre = (element) => {
  const box = element.getBoundingClientRect();
  return { x: Math.round(box.left + box.width / 2), y: Math.round(box.top + box.height / 2) };
};
const standingStill = async (element) => {
  const frame = () => new Promise(requestAnimationFrame);
  const boxOf = () => JSON.stringify(element.getBoundingClientRect());
  for (let before = boxOf(); ; ) {
    await frame();
    await frame();
    const now = boxOf();
    if (now === before) return;
    before = now;
  }
};
const wordsInButtonsPlace = ${wordsInButtonsPlace};
`;

/**
 * Page-side (a scenario's, or a browser page's to evaluate): puts a button
 * "Hỏi" over the page whose press puts a long word in its place, as a row
 * that goes brings text under the pointer. The word counts the presses that
 * reach it, as a control acting on a pointer's press would hear them, in its
 * `data-heard`.
 */
export function wordsInButtonsPlace() {
  const box = document.createElement('div');
  box.style.cssText =
    'position:fixed;left:40px;top:40px;z-index:100;font-size:40px;background:white';
  const ask = document.createElement('button');
  ask.textContent = 'Hỏi';
  const words = document.createElement('p');
  words.style.margin = '0';
  words.textContent = 'Chữđứngchỗnútvừađi';
  words.dataset.heard = '0';
  words.addEventListener('pointerdown', () => {
    words.dataset.heard = String(Number(words.dataset.heard) + 1);
  });
  ask.addEventListener('click', () => ask.replaceWith(words));
  box.append(ask);
  document.body.append(box);
}

/**
 * The snapshots of `window`'s watchPage: `next(matches, what)` waits for the
 * first one that `matches` after the one it last answered; `latest()` is the
 * last one noted so far.
 */
export function pageWatch(window) {
  let after = -1;
  const snapshots = () =>
    window
      .notes()
      .map((text) => JSON.parse(text))
      .filter((note) => 'seq' in note);
  return {
    async next(matches, what) {
      const found = await scenarioNote(
        window,
        (note) => note.seq > after && matches(note),
        `the page to show ${what}`,
      );
      after = found.seq;
      return found;
    },
    latest: () => snapshots().at(-1),
  };
}

/** `presses` as a line: when each came, from the first, what it met, how the engine counted its click, or that it was swallowed. */
export const pressesLine = (presses) =>
  presses
    .map(
      ({ at, on, count }) =>
        `${Math.round(at - presses[0].at)} ms on ${on ?? 'nothing'} ${count === null ? 'swallowed' : `×${count}`}`,
    )
    .join(', ');
