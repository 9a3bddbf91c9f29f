// The rest of a gesture presses nothing it was not aimed at, in the real
// window, pressed through the X server as a hand presses, with the desktop's
// double-click time (GTK's settings file) at 100 and 400 ms. In a family of
// four (An, Bình, Chi, Dũng): the rest of the double-click that deletes a
// child meets the next child's button, which stays as it was; a press 1.5 s
// on deletes no one; three double-clicks 1.5 s apart delete one child, on the
// last row adding none and opening no picture picker; a key typed after a
// deletion by mouse renames no one. At 400 ms, Return held on "+ Thêm bé"
// adds one child; Return held on "Trang sau →" on a story's first page and a
// double-click on it on the second turn one page each, and a double-click on it on the
// page before the last leaves the last page shown; a double-click, two quick
// Returns and Return held on a collection item leave it worn; the rest of a
// double-click on words that took a button's place is heard by nothing and
// selects no text. Each gesture is aimed once what it aims at is drawn and
// stands still. Prints what each page saw: when each press was released, the
// control it met, and how the engine counted its click or that the page
// swallowed it.
//
//   dbus-run-session -- xvfb-run -a -s "-screen 0 1600x1000x24 -noreset" node --test tests/desktop/gesture-rest.test.mjs
import assert from 'node:assert/strict';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, test } from 'node:test';
import { setTimeout as sleep } from 'node:timers/promises';
import { fileURLToPath } from 'node:url';
import { DOUBLE_CLICK, familyDesktop } from './doubleClickDesktop.mjs';
import { pageWatch, pressesLine, WATCH_PAGE } from './pageWatch.mjs';
import { REGISTRY_KEY, scenarioNote } from './storageLearner.mjs';
import { windowsOf, xdotool } from './window.mjs';

const top = mkdtempSync(path.join(tmpdir(), 'quillamo-desktop-gesture-rest-'));
after(() => rmSync(top, { recursive: true, force: true }));

const sample = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../content/sample');
const sampleJson = (name) => JSON.parse(readFileSync(path.join(sample, 'common', name), 'utf8'));
const ITEM = sampleJson('shop.json')[0];
// Its pages are narrated by recordings, which the null audio sink plays at
// their length: no page turns by itself while the test presses.
const STORY = sampleJson('stories.json').find((story) => story.id === 'vuon-cam-cua-ba');
const LAST_PAGE = `Trang ${STORY.pages.length}/${STORY.pages.length}`;

const FAMILY = [
  { id: 'p-an', name: 'An' },
  { id: 'p-binh', name: 'Bình' },
  { id: 'p-chi', name: 'Chi' },
  { id: 'p-dung', name: 'Dũng' },
];
// A hand's pause between deliberate presses, longer than any wait of the page's.
const PAUSE_MS = 1500;
const IDLE = '🗑 Xoá hồ sơ';
const ARMED = 'Bấm lần nữa để xoá hẳn';
const CLICK = ['click', 1];

const deletedText = (name) => `Đã xoá hồ sơ của ${name}.`;

/**
 * The parents' area, watched: each row as its name field's value and its
 * delete button's stage ("idle", "settling" while it waits out a
 * double-click, "armed", or null without one), the names stored, what the
 * status region said. Notes where Bình's delete button stands ("aim").
 */
const parentsScenario = (windows) =>
  windows.scenario(
    'parents',
    `${WATCH_PAGE}
if (!(await toHome())) return 'no home';
if (!(await parentsRowOf('p-binh'))) return 'no parents area';
const rows = () => [...document.querySelectorAll('[data-testid^="profile-"]')];
const said = [];
new MutationObserver((changes) => said.push(...changes.flatMap((change) => [...change.addedNodes].map((node) => node.textContent))))
  .observe(rows()[0].closest('section').querySelector('[role=status]'), { childList: true });
const stage = (button) =>
  !button ? null : button.textContent === ${JSON.stringify(IDLE)} ? 'idle' : button.hasAttribute('aria-disabled') ? 'settling' : 'armed';
watchPage(() => ({
  rows: rows().map((row) => [row.querySelector('input').value, stage(row.querySelectorAll('button')[1])]),
  stored: JSON.parse(localStorage.getItem(${JSON.stringify(REGISTRY_KEY)})).profiles.map((p) => p.name),
  said,
}));
const aim = rows()[1].querySelectorAll('button')[1];
aim.scrollIntoView({ block: 'center' });
note(JSON.stringify({ step: 'aim', ...centre(aim) }));
await heldOpen();`,
  );

/**
 * From home, the parents' area, the keyboard on "+ Thêm bé" ("add"); then a
 * story: on its first page, the keyboard on "Trang sau →" ("held"); on its
 * second, where "Trang sau →" stands ("early"); on the page before its
 * last, where "Trang sau →" stands ("story"); then the collection, in the
 * shop: before each gesture on the item, the keyboard on the item ("a
 * double-click", "two Returns", "Return held": where it stands), the next
 * once "Bỏ ra" has been clicked; last, a button whose press puts words in
 * its place ("words": where it stands). Each step is noted once what the
 * hand aims at is drawn and stands still. Watched: the heading, the
 * children stored, the story's page, whether the item is worn, where "Bỏ ra"
 * stands, and how many presses reached the words.
 */
const storyCollectionScenario = (windows) =>
  windows.scenario(
    'story-collection',
    `${WATCH_PAGE}
if (!(await toHome())) return 'no home';
const byText = (text) => [...document.querySelectorAll('button')].find((b) => b.textContent.trim() === text);
const navTo = (label) => [...document.querySelectorAll('aside nav button')].find((b) => b.textContent.includes(label));
/**
 * Where the hand aims at \`element\`, brought into view if it is not (a
 * page scrolled further than it need be would scroll back when a shorter
 * page follows, and move what the rest of a double-click meets), once it
 * stands still.
 */
const aimAt = async (element) => {
  element.scrollIntoView({ block: 'nearest' });
  await standingStill(element);
  return centre(element);
};
const storyPage = () => [...document.querySelectorAll('main p')].map((p) => p.textContent).find((text) => /^Trang \\d+\\/\\d+$/.test(text)) ?? null;
const item = () => [...document.querySelectorAll('button[aria-pressed]')].find((b) => b.textContent.startsWith(${JSON.stringify(ITEM.name)}));
const seen = watchPage(() => ({
  heading: document.querySelector('h1')?.textContent ?? null,
  children: JSON.parse(localStorage.getItem(${JSON.stringify(REGISTRY_KEY)})).profiles.map((p) => p.name),
  storyPage: storyPage(),
  worn: item()?.getAttribute('aria-pressed') ?? null,
  takeOff: byText('Bỏ ra') ? centre(byText('Bỏ ra')) : null,
  wordsHeard: document.querySelector('[data-heard]')?.dataset.heard ?? null,
}));
const press = async (find, what) => {
  const target = await within(60000, find);
  if (!target) throw new Error('nothing to press for ' + what);
  target.click();
};
/** Notes the step \`name\` (and \`more\`), the page read as it stands, and waits until \`done(seen())\`. */
const step = async (name, more, done) => {
  seen();
  note(JSON.stringify({ step: name, ...more }));
  await within(600000, () => done(seen()));
};
const releasesOf = (key) => (seen().keys[key + ' up'] ?? 0);

if (!(await parentsRowOf('p-an'))) return 'no parents area';
const add = [...document.querySelectorAll('button')].find((b) => b.textContent.startsWith('+ Thêm bé'));
await standingStill(add);
add.focus();
const returns = releasesOf('Enter');
await step('add', {}, (now) => (now.keys['Enter up'] ?? 0) > returns);
await press(() => byText('← Quay lại'), 'the way home');

await press(() => navTo('Câu chuyện'), 'the stories');
await press(() => [...document.querySelectorAll('button')].find((b) => b.textContent.includes(${JSON.stringify(STORY.title)})), 'the story');
// The last page's picture, loaded beforehand, is drawn at once when the
// double-click turns to it.
const lastPicture = new Image();
lastPicture.src = 'zeb://localhost/assets/images/story-${STORY.id}/${STORY.pages.length - 1}-0.jpg';
await lastPicture.decode();
const pictureDrawn = () => [...document.querySelectorAll('main img')].some((img) => img.complete && img.naturalWidth > 0);
/** "Trang sau →" on page \`shown\`, drawn. */
const nextOnPage = async (shown) => {
  await within(60000, () => storyPage() === 'Trang ' + shown + '/${STORY.pages.length}' && pictureDrawn());
  return byText('Trang sau →');
};
const held = await nextOnPage(1);
await standingStill(held);
held.focus();
const returnsBefore = releasesOf('Enter');
await step('held', {}, (now) => (now.keys['Enter up'] ?? 0) > returnsBefore);
// The words of the second page and the third take as many lines: the
// buttons stand where they were as the page turns.
await step('early', await aimAt(await nextOnPage(2)), (now) => now.presses.length >= 2);
await step('story', await aimAt(await nextOnPage(3)), (now) => now.presses.length >= 4);
await sleep(${PAUSE_MS});
await press(() => byText('← Quay lại'), 'the way out of the story');
await press(() => seen().heading !== ${JSON.stringify(STORY.title)} && byText('← Quay lại'), 'the way home');
await press(() => navTo('Cửa hàng'), 'the shop');
await press(() => byText('🎒 Kho sưu tập'), 'the collection');
const tile = await within(60000, item);
for (const gesture of ['a double-click', 'two Returns', 'Return held']) {
  tile.focus();
  const takenOff = seen().pressed.filter((name) => name === 'Bỏ ra').length;
  await step(gesture, await aimAt(tile), (now) => now.pressed.filter((name) => name === 'Bỏ ra').length > takenOff);
}
wordsInButtonsPlace();
seen();
note(JSON.stringify({ step: 'words', ...(await aimAt(byText('Hỏi'))) }));
await heldOpen();`,
  );

/**
 * What a snapshot of the parents' area is judged by: a button asked once
 * counts as "asked" whether or not it has armed yet, so that a slow machine
 * does not change the verdict; `on` (the controls the presses met) and
 * `pressed` (those their clicks reached) since `from`.
 */
const judged = (seen, from) => ({
  rows: seen.rows.map(([name, stage]) => [name, stage === 'idle' || !stage ? stage : 'asked']),
  stored: seen.stored,
  said: seen.said,
  on: seen.presses.slice(from.presses).map((press) => press.on),
  pressed: seen.pressed.slice(from.pressed),
});

// The keys as xdotool names them, as the page hears them.
const KEY = { Return: 'Enter' };

/**
 * The hand at the window `id`: presses through xdotool, each waiting until
 * the page has heard them (`page`, the window's snapshots). `from()` is
 * where the page's record stands, for `judged`.
 */
function handOf(window, id) {
  const page = pageWatch(window);
  const keysUp = (seen, name) => seen.keys[`${KEY[name] ?? name} up`] ?? 0;
  return {
    page,
    from: () => ({ presses: page.latest().presses.length, pressed: page.latest().pressed.length }),
    /** Presses with xdotool's `args`, releasing the pointer `count` times; answers the page's snapshot once it heard them all. */
    async press(count, ...args) {
      const releases = page.latest().presses.length + count;
      xdotool(...args);
      return page.next(
        (seen) => seen.presses.length === releases,
        `${releases} releases of the pointer`,
      );
    },
    /** Presses the key `name` `count` times, 80 ms apart; answers the page's snapshot once it heard them released. */
    async key(name, count = 1) {
      const released = keysUp(page.latest(), name) + count;
      xdotool('windowfocus', '--sync', id);
      xdotool('key', '--delay', 80, ...Array(count).fill(name));
      return page.next((seen) => keysUp(seen, name) === released, `${name} released`);
    },
    /**
     * Holds the key `name` down for `ms`, long past the desktop's delay
     * before a held key repeats; answers the page's snapshot once it heard
     * the key released.
     */
    async hold(name, ms) {
      const before = page.latest();
      xdotool('windowfocus', '--sync', id);
      xdotool('keydown', name);
      try {
        await sleep(ms);
      } finally {
        xdotool('keyup', name);
      }
      return page.next(
        (seen) => keysUp(seen, name) === keysUp(before, name) + 1,
        `${name} released`,
      );
    },
  };
}

/** Three double-clicks `PAUSE_MS` apart; answers the page's snapshot after the last. */
async function threeDoubleClicks(hand) {
  let seen;
  for (let i = 0; i < 3; i++) {
    await sleep(PAUSE_MS);
    seen = await hand.press(2, ...DOUBLE_CLICK);
  }
  return seen;
}

const deletions = [
  { doubleClickMs: 100, then: 'a click', press: [1, ...CLICK] },
  { doubleClickMs: 400, then: 'a double-click', press: [2, ...DOUBLE_CLICK] },
];

for (const { doubleClickMs, then, press } of deletions) {
  test(`double-click time ${doubleClickMs} ms: the rest of a deleting double-click, ${then} 1.5 s on and three double-clicks delete one child each time`, async () => {
    const windows = familyDesktop(
      path.join(top, `parents-${doubleClickMs}`),
      doubleClickMs,
      FAMILY.map((child) => ({ ...child, coins: 100 })),
    );
    const window = windows.launch(parentsScenario(windows));
    try {
      const id = await window.windowId();
      const aim = await scenarioNote(window, (n) => n.step === 'aim', 'the parents area');
      const hand = handOf(window, id);
      // Told as it comes, so that a failing run shows what the page saw before.
      const saw = (line) => console.log(`${doubleClickMs} ms: ${line}`);

      // Bình's button, asked, then its double-click once it takes one.
      let from = hand.from();
      await hand.press(1, 'mousemove', '--window', id, aim.x, aim.y, ...CLICK);
      await hand.page.next((seen) => seen.rows[1][1] === 'armed', "Bình's button armed");
      let seen = await hand.press(2, ...DOUBLE_CLICK);
      assert.equal(seen.tag, String(doubleClickMs));
      saw(
        `the page was told ${seen.tag} ms; Bình deleted: ${pressesLine(seen.presses.slice(from.presses))}`,
      );
      assert.deepEqual(judged(seen, from), {
        rows: [
          ['An', 'idle'],
          ['Chi', 'idle'],
          ['Dũng', 'idle'],
        ],
        stored: ['An', 'Chi', 'Dũng'],
        said: [deletedText('Bình')],
        on: [`${IDLE} (p-binh)`, `${ARMED} (p-binh)`, `${IDLE} (p-chi)`],
        pressed: [`${IDLE} (p-binh)`, `${ARMED} (p-binh)`],
      });
      // Deleted by mouse: no name field holds the focus for a key to rename a child.
      assert.equal(seen.focus, null);
      seen = await hand.key('x');
      assert.deepEqual(
        { names: seen.rows.map(([name]) => name), stored: seen.stored, focus: seen.focus },
        { names: ['An', 'Chi', 'Dũng'], stored: ['An', 'Chi', 'Dũng'], focus: null },
      );

      await sleep(PAUSE_MS);
      from = hand.from();
      seen = await hand.press(...press);
      saw(`${then} 1.5 s on: ${pressesLine(seen.presses.slice(from.presses))}`);
      assert.deepEqual(judged(seen, from).rows, [
        ['An', 'idle'],
        ['Chi', 'asked'],
        ['Dũng', 'idle'],
      ]);
      assert.deepEqual(seen.stored, ['An', 'Chi', 'Dũng']);
      seen = await hand.key('Escape');
      assert.equal(seen.rows[1][1], 'idle');

      from = hand.from();
      seen = await threeDoubleClicks(hand);
      saw(`Chi's row, three double-clicks: ${pressesLine(seen.presses.slice(from.presses))}`);
      assert.deepEqual(judged(seen, from), {
        rows: [
          ['An', 'idle'],
          ['Dũng', 'asked'],
        ],
        stored: ['An', 'Dũng'],
        said: [deletedText('Bình'), deletedText('Chi')],
        on: [
          `${IDLE} (p-chi)`,
          `${ARMED} (p-chi)`,
          `${ARMED} (p-chi)`,
          `${IDLE} (p-dung)`,
          `${IDLE} (p-dung)`,
          `${ARMED} (p-dung)`,
        ],
        pressed: [
          `${IDLE} (p-chi)`,
          `${ARMED} (p-chi)`,
          `${ARMED} (p-chi)`,
          `${IDLE} (p-dung)`,
          `${ARMED} (p-dung)`,
        ],
      });
      seen = await hand.key('Escape');
      assert.equal(seen.rows[1][1], 'idle');

      // Dũng's row is now the last.
      from = hand.from();
      seen = await threeDoubleClicks(hand);
      saw(
        `Dũng's row, the last, three double-clicks: ${pressesLine(seen.presses.slice(from.presses))}`,
      );
      assert.deepEqual(judged(seen, from), {
        rows: [['An', null]],
        stored: ['An'],
        said: [deletedText('Bình'), deletedText('Chi'), deletedText('Dũng')],
        on: [`${IDLE} (p-dung)`, `${ARMED} (p-dung)`, `${ARMED} (p-dung)`, null, null, null],
        // The last double-click is a gesture of its own, on no control.
        pressed: [`${IDLE} (p-dung)`, `${ARMED} (p-dung)`, `${ARMED} (p-dung)`, null, null],
      });
      // No picture picker opened: no dialog window beside the main one.
      assert.deepEqual(windowsOf(window.pid), [id]);
    } finally {
      await window.close();
    }
  });
}

test('double-click time 400 ms: Return held on "+ Thêm bé" adds one child; a page turn turns one page for a double-click or Return held, and the rest of a double-click on "Trang sau →" leaves the last page shown; a double-click, two quick Returns and Return held leave an item worn; the rest of a double-click selects no text', async () => {
  const windows = familyDesktop(
    path.join(top, 'story-collection'),
    400,
    [{ ...FAMILY[0], coins: 100, item: ITEM.id }],
    // The null audio sink first, before any real one, so that narration
    // plays at its length.
    { GST_PLUGIN_FEATURE_RANK: 'fakeaudiosink:MAX' },
  );
  const window = windows.launch(storyCollectionScenario(windows));
  try {
    const id = await window.windowId();
    const hand = handOf(window, id);
    const saw = (line) => console.log(`400 ms: ${line}`);
    const doubleClickAt = (at) =>
      hand.press(2, 'mousemove', '--window', id, at.x, at.y, ...DOUBLE_CLICK);
    /** What a gesture did, from the snapshot `before` it to `seen`. */
    const since = (before, seen) => ({
      on: seen.presses.slice(before.presses.length).map((press) => press.on),
      pressed: seen.pressed.slice(before.pressed.length),
    });
    const repeats = (seen) => seen.keys['Enter repeat'] ?? 0;
    /** Holds Return 1 s at the step `name`; answers the page's snapshots before and after. */
    const holdReturn = async (name) => {
      await scenarioNote(window, (n) => n.step === name, `the keyboard on ${name}`);
      const before = hand.page.latest();
      return [before, await hand.hold('Return', 1000)];
    };

    let [before, seen] = await holdReturn('add');
    assert.equal(seen.tag, '400');
    saw(
      `Return held 1 s on "+ Thêm bé": ${repeats(seen) - repeats(before)} repeats; ${JSON.stringify(since(before, seen).pressed)} pressed`,
    );
    assert.deepEqual(
      { children: seen.children, ...since(before, seen) },
      { children: [FAMILY[0].name, 'Bé 2'], on: [], pressed: ['+ Thêm bé (tối đa 4)'] },
    );

    [before, seen] = await holdReturn('held');
    saw(
      `Return held 1 s on "Trang sau →": ${repeats(seen) - repeats(before)} repeats; ${JSON.stringify(since(before, seen).pressed)} pressed`,
    );
    assert.deepEqual(
      { storyPage: seen.storyPage, pressed: since(before, seen).pressed },
      { storyPage: `Trang 2/${STORY.pages.length}`, pressed: ['Trang sau →'] },
    );

    const early = await scenarioNote(window, (n) => n.step === 'early', 'the second page');
    before = hand.page.latest();
    seen = await doubleClickAt(early);
    saw(`story, its second page: ${pressesLine(seen.presses.slice(before.presses.length))}`);
    assert.deepEqual(
      { storyPage: seen.storyPage, ...since(before, seen) },
      {
        storyPage: `Trang 3/${STORY.pages.length}`,
        on: ['Trang sau →', 'Trang sau →'],
        pressed: ['Trang sau →'],
      },
    );

    const story = await scenarioNote(window, (n) => n.step === 'story', 'the page before the last');
    // A hand's pause: on the spot of the double-click before, this one is a gesture of its own.
    await sleep(PAUSE_MS);
    before = hand.page.latest();
    seen = await doubleClickAt(story);
    saw(
      `story, the page before its last: ${pressesLine(seen.presses.slice(before.presses.length))}`,
    );
    assert.deepEqual(
      { heading: seen.heading, storyPage: seen.storyPage, ...since(before, seen) },
      {
        heading: STORY.title,
        storyPage: LAST_PAGE,
        on: ['Trang sau →', 'Xong rồi! 🎉'],
        pressed: ['Trang sau →'],
      },
    );

    const gestures = {
      'a double-click': doubleClickAt,
      'two Returns': () => hand.key('Return', 2),
      'Return held': () => hand.hold('Return', PAUSE_MS),
    };
    for (const [gesture, make] of Object.entries(gestures)) {
      const at = await scenarioNote(window, (n) => n.step === gesture, `the item, for ${gesture}`);
      await sleep(PAUSE_MS);
      before = hand.page.latest();
      seen = await make(at);
      const presses = seen.presses.slice(before.presses.length);
      // Whether the item was worn as each click reached it.
      const clicks = seen.pressed
        .slice(before.pressed.length)
        .map((name) => (name.endsWith('✓ Đang dùng') ? 'worn' : 'not worn'));
      saw(
        [
          `${gesture} on the item:`,
          presses.length > 0 && `${pressesLine(presses)};`,
          repeats(seen) > repeats(before) && `${repeats(seen) - repeats(before)} repeats;`,
          `its clicks met it ${clicks.join(', ')}`,
        ]
          .filter(Boolean)
          .join(' '),
      );
      assert.equal(seen.worn, 'true', `${gesture}: ${JSON.stringify(seen)}`);
      seen = await hand.press(
        1,
        'mousemove',
        '--window',
        id,
        seen.takeOff.x,
        seen.takeOff.y,
        ...CLICK,
      );
      assert.equal(seen.worn, 'false', '"Bỏ ra" takes the item off');
    }

    // The rest of a double-click on words that took a button's place: not
    // heard, nothing selected.
    const words = await scenarioNote(window, (n) => n.step === 'words', 'the words');
    await sleep(PAUSE_MS);
    before = hand.page.latest();
    seen = await doubleClickAt(words);
    saw(`words in a button's place: ${pressesLine(seen.presses.slice(before.presses.length))}`);
    assert.deepEqual(
      { wordsHeard: seen.wordsHeard, selection: seen.selection, ...since(before, seen) },
      { wordsHeard: '0', selection: '', on: ['Hỏi', null], pressed: ['Hỏi'] },
    );
  } finally {
    await window.close();
  }
});
