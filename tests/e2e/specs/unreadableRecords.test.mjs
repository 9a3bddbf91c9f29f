// Stored records the page cannot read whole: a cut progress record and a
// setting holding a number too large to read are kept aside, word for word,
// before the child's next change is written, and the parent is told over
// home, wherever home is scrolled, at every start until "Đã hiểu"; a record a
// later release wrote is never written, and the family is told what that
// means and to update. The same damage found again at a later start is told
// again. Nothing stored before is lost.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { startHost } from '../drivers/host.mjs';
import { readProfileRecords, samplePacks, waitForHome } from '../drivers/learnerHarness.mjs';
import { openScreen } from '../drivers/sampleHome.mjs';

// The page's storage is not the data home's store here: no copy of it puts a record back.
const NOT_PUT_BACK = 'bị hỏng và không lấy lại được từ bản sao lưu tự động nào';
const STARTS_AGAIN = 'Một phần dữ liệu học tập của bé phải bắt đầu lại.';
// Cut records: nothing of them could be read, so nothing is said kept.
const LEARNING_ANEW = 'sao, xu và các bài đã học đều bắt đầu lại từ đầu';
/** The banner while a later release's progress record of the child `name` is held. */
const newerReleaseMessage = (name) =>
  `Một phiên bản mới hơn của ứng dụng đã lưu tiến độ học của ${name}, nên phiên bản này không hiển thị và không lưu phần đó, và cũng không lưu đồ đã mua trong cửa hàng của ${name} (những gì ${name} làm bây giờ sẽ không được giữ lại). Dữ liệu cũ vẫn còn nguyên. Hãy cài phiên bản mới nhất của ứng dụng rồi mở lại.`;
const NOTICE_LABEL = 'Thông báo về dữ liệu học tập của bé';
const PLAYER_SETTINGS_KEY = 'quillamo-lop1-player-settings';

// A child well on the way: 480 coins, 48 stars, lesson 1.1 done.
const progressRecord = (version) =>
  JSON.stringify({
    state: {
      coins: 480,
      totalStars: 48,
      lessons: { 1.1: { completed: true, bestScore: 1, stars: 3 } },
      tutorialShown: true,
      releaseInitialized: true,
    },
    version,
  });
const INVENTORY = JSON.stringify({
  state: { ownedItemIds: ['hat'], equipped: { look: 'hat', background: null, pet: null } },
  version: 0,
});

let host;
let page;
let keys;
let childName;
before(async () => {
  host = await startHost({ packsDir: samplePacks });
  ({ page } = await host.openPage());
  await page.setViewportSize({ width: 1200, height: 800 });
  await waitForHome(page);
  const { id, registry } = await readProfileRecords(page);
  childName = registry.profiles.find((p) => p.id === id).name;
  keys = {
    progress: `profile:${id}:quillamo-lop1-progress`,
    inventory: `profile:${id}:quillamo-lop1-inventory`,
  };
});
after(() => host?.stop());

/** Puts the records in local storage and starts the page again over them. */
async function reloadOver(records) {
  await page.evaluate((seeds) => {
    for (const [key, text] of Object.entries(seeds)) localStorage.setItem(key, text);
  }, records);
  await page.reload();
  await waitForHome(page);
}

const storedItems = () =>
  page.evaluate(() =>
    Object.fromEntries(Object.keys(localStorage).map((k) => [k, localStorage.getItem(k)])),
  );

const asideOf = (items, key) =>
  Object.keys(items)
    .filter((k) => k.startsWith(`${key}:unreadable:`))
    .map((k) => [k.slice(key.length), items[k]]);

/** The notice over home, as the parent reads it: in the window, its button focused. */
async function noticeShown() {
  const notice = page.getByRole('dialog', { name: NOTICE_LABEL });
  await notice.filter({ hasText: NOT_PUT_BACK }).waitFor();
  const box = await notice.boundingBox();
  assert.ok(box.y >= 0 && box.y + box.height <= 800 && box.x >= 0 && box.x + box.width <= 1200);
  const understood = notice.getByRole('button', { name: 'Đã hiểu' });
  assert.ok(await understood.evaluate((button) => button === document.activeElement));
  const told = await notice.evaluate((dialog) =>
    [...dialog.querySelectorAll('p, li')].map((line) => line.textContent),
  );
  return { notice, understood, told };
}

test('a cut record and a huge number: kept aside before the next change, the parent told until "Đã hiểu"', async (t) => {
  const cut = progressRecord(0).slice(0, -20);
  const hugeRate = '{"state":{"defaultReadingRate":1e999,"theme":"light"},"version":0}';
  await reloadOver({
    [keys.progress]: cut,
    [keys.inventory]: INVENTORY,
    [PLAYER_SETTINGS_KEY]: hugeRate,
  });
  // Over home, which opens scrolled down to the next lesson.
  const first = await noticeShown();
  assert.deepEqual(first.told, [
    STARTS_AGAIN,
    `Những phần sau ${NOT_PUT_BACK}:`,
    `Tiến độ học của ${childName}: ${LEARNING_ANEW}`,
    // Its rate too large to read, its theme the default: nothing of it kept.
    'Tốc độ đọc đã chọn trong phần Cài đặt: đã trở về như lúc đầu, cần chọn lại',
  ]);

  // The page closed without "Đã hiểu": the next start tells it again, from
  // the record in place or, once the first start wrote over it, from its copy aside.
  const keptAtFirstStart = asideOf(await storedItems(), keys.progress).length;
  t.diagnostic(`progress kept aside at the first start: ${keptAtFirstStart > 0}`);
  await page.reload();
  await waitForHome(page);
  const again = await noticeShown();
  assert.deepEqual(again.told, first.told);
  await again.understood.click();
  await again.notice.waitFor({ state: 'detached' });

  // The child keeps grade 2 as the default, then picks a narration speed.
  await page.getByRole('tab', { name: 'Lớp 2' }).click();
  await page.getByRole('button', { name: 'Có, đặt mặc định' }).click();
  await openScreen(page, 'Cài đặt', '⚙️ Cài đặt');
  await page.getByRole('button', { name: '1.25x' }).click();
  await page.getByRole('button', { name: '1.25x', pressed: true }).waitFor();

  const items = await storedItems();
  const time = /^:unreadable:\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$/;
  const [progressAside, ...moreProgress] = asideOf(items, keys.progress);
  assert.match(progressAside[0], time);
  assert.equal(progressAside[1], cut);
  assert.deepEqual(moreProgress, []);
  assert.deepEqual(
    asideOf(items, PLAYER_SETTINGS_KEY).map(([, text]) => text),
    [hugeRate],
  );
  assert.equal(JSON.parse(items[keys.progress]).state.defaultGrade, 2);
  assert.equal(JSON.parse(items[PLAYER_SETTINGS_KEY]).state.defaultReadingRate, 1.25);
  // The purchases were read fine: the damaged progress did not clear them.
  assert.equal(items[keys.inventory], INVENTORY);

  // Seen: not told at the next start (home on grade 2 now), though the copies aside stay.
  await page.reload();
  await waitForHome(page, 'g2-1.1');
  assert.equal(await page.getByRole('dialog', { name: NOTICE_LABEL }).count(), 0);
  assert.deepEqual(asideOf(await storedItems(), keys.progress), [progressAside]);
});

test('a record of a later release: never written, and the family asked to update', async () => {
  const newer = progressRecord(1);
  await reloadOver({ [keys.progress]: newer, [keys.inventory]: INVENTORY });
  const keptBefore = asideOf(await storedItems(), keys.progress);
  const banner = page.getByRole('alert').filter({ hasText: newerReleaseMessage(childName) });
  await banner.waitFor();

  // The child starts the first lesson through the tutorial, which tries to note it.
  await page.locator('[data-lesson-id="1.1"]').click();
  await page.getByRole('button', { name: 'Bắt đầu học nhé!' }).click();
  await page.getByRole('heading', { name: /Chào .*Hôm nay mình học gì nhỉ/ }).waitFor({
    state: 'detached',
  });
  await banner.waitFor();

  const items = await storedItems();
  assert.equal(items[keys.progress], newer);
  assert.equal(items[keys.inventory], INVENTORY);
  assert.deepEqual(asideOf(items, keys.progress), keptBefore);
});

test('the same damage found again at a later start: told again, and after "Đã hiểu" silent across starts', async () => {
  const cut = progressRecord(0).slice(0, 40);
  for (const finding of ['first', 'again']) {
    await reloadOver({ [keys.progress]: cut, [keys.inventory]: INVENTORY });
    const shown = await noticeShown();
    assert.deepEqual(
      shown.told,
      [STARTS_AGAIN, `Tiến độ học của ${childName} ${NOT_PUT_BACK}, nên ${LEARNING_ANEW}.`],
      `found ${finding}`,
    );
    await shown.understood.click();
    await shown.notice.waitFor({ state: 'detached' });
    for (const start of [1, 2]) {
      await page.reload();
      await waitForHome(page);
      assert.equal(
        await page.getByRole('dialog', { name: NOTICE_LABEL }).count(),
        0,
        `start ${start} after the finding ${finding} was acknowledged`,
      );
    }
  }
  // The text is kept aside once, under the last finding's name.
  const items = await storedItems();
  assert.equal(asideOf(items, keys.progress).filter(([, text]) => text === cut).length, 1);
  assert.equal(JSON.parse(items[keys.progress]).state.coins, 0);
});

const PICKER = 'Ai đang học vậy? 🎈';
const childId = (name) => `p-e2e-${name.toLowerCase()}`;

/**
 * A family of the first child and `others` (name → their records by record
 * name), the first child active; the page started again onto the picker.
 */
async function familyOnPicker(others) {
  await page.evaluate(
    ({ children, ids }) => {
      const registry = JSON.parse(localStorage.getItem('quillamo-profiles-raw'));
      const first = registry.profiles.find((p) => p.id === registry.activeProfileId);
      const added = Object.keys(children).map((name) => ({
        id: ids[name],
        name,
        avatar: null,
        createdAt: '2026-01-01',
      }));
      for (const key of Object.keys(localStorage)) {
        if (key.startsWith('profile:p-e2e-')) localStorage.removeItem(key);
      }
      for (const [name, records] of Object.entries(children)) {
        for (const [record, text] of Object.entries(records)) {
          localStorage.setItem(`profile:${ids[name]}:quillamo-lop1-${record}`, text);
        }
      }
      registry.profiles = [first, ...added];
      localStorage.setItem('quillamo-profiles-raw', JSON.stringify(registry));
    },
    {
      children: others,
      ids: Object.fromEntries(Object.keys(others).map((name) => [name, childId(name)])),
    },
  );
  await page.reload();
  await page.getByRole('heading', { name: PICKER }).waitFor();
}

test("a family: a child's loss and another's records from a later release told on the picker, before anyone picks", async () => {
  await familyOnPicker({
    An: { progress: progressRecord(1) },
    Chi: { progress: progressRecord(0).slice(0, 40) },
  });
  const banner = page.getByRole('alert').filter({ hasText: newerReleaseMessage('An') });
  await banner.waitFor();
  const shown = await noticeShown();
  assert.deepEqual(shown.told, [
    STARTS_AGAIN,
    `Tiến độ học của Chi ${NOT_PUT_BACK}, nên ${LEARNING_ANEW}.`,
  ]);
  await shown.understood.click();
  await shown.notice.waitFor({ state: 'detached' });

  // The parent hands over to the child: home, nothing told again, An's records still named.
  await page.getByRole('button', { name: childName, exact: true }).click();
  await waitForHome(page);
  await banner.waitFor();
  assert.equal(await page.getByRole('dialog', { name: NOTICE_LABEL }).count(), 0);
});

test("a damage beside a later release's record of a child not picked: told once across three starts, kept as it is", async () => {
  const cut = progressRecord(0).slice(0, 40);
  const laterInventory = INVENTORY.replace('"version":0', '"version":1');
  await familyOnPicker({ Chi: { progress: cut, inventory: laterInventory } });
  const shown = await noticeShown();
  assert.deepEqual(shown.told, [
    'Một phần dữ liệu học tập của bé bị hỏng.',
    `Tiến độ học của Chi ${NOT_PUT_BACK}, nên phiên bản này hiển thị sao, xu và các bài đã học như lúc mới bắt đầu. Phần bị hỏng được giữ nguyên như hiện có cho phiên bản mới hơn của ứng dụng.`,
  ]);
  await shown.understood.click();
  await shown.notice.waitFor({ state: 'detached' });

  const toldAt = [];
  for (const start of [2, 3]) {
    await page.reload();
    await page.getByRole('heading', { name: PICKER }).waitFor();
    if ((await page.getByRole('dialog', { name: NOTICE_LABEL }).count()) > 0) toldAt.push(start);
  }
  // Chi picked: her records are read, nothing is written over them.
  await page.getByRole('button', { name: 'Chi', exact: true }).click();
  await page.getByRole('heading', { name: /^Chào Chi!/ }).waitFor();
  assert.deepEqual(toldAt, [], 'told again at these starts');
  assert.equal(await page.getByRole('dialog', { name: NOTICE_LABEL }).count(), 0);
  const items = await storedItems();
  assert.equal(items[`profile:${childId('Chi')}:quillamo-lop1-progress`], cut);
  assert.equal(items[`profile:${childId('Chi')}:quillamo-lop1-inventory`], laterInventory);
  assert.deepEqual(asideOf(items, `profile:${childId('Chi')}:quillamo-lop1-progress`), []);
});
