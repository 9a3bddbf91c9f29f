// The tips screen on the sample packs: every card drawn, the grade and topic
// filters, and a riddle's answer shown on request.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { waitForHome } from '../drivers/learnerHarness.mjs';
import { openSampleHome, openScreen } from '../drivers/sampleHome.mjs';

let host;
let page;

before(async () => {
  ({ host, page } = await openSampleHome());
  await openScreen(page, 'Mẹo học', '💡 Mẹo học toán');
});
after(() => host?.stop());

const cards = () => page.getByRole('article');
const titles = () => cards().locator('h2').allTextContents();
const chips = (group) => page.getByRole('group', { name: group }).getByRole('button');
const chip = (group, name) =>
  page.getByRole('group', { name }).getByRole('button', { name: group, exact: true });

test('every sample card shows with its figure drawn', async () => {
  await cards().first().waitFor();
  const count = await cards().count();
  assert.equal(count, 12);
  assert.equal(await cards().locator('svg').count(), count);
});

test('a grade narrows the cards and offers its topics; a new grade resets the topic', async () => {
  await chip('Lớp 1', 'Lớp').click();
  assert.deepEqual(await chips('Chủ đề').allTextContents(), [
    'Mọi chủ đề',
    'Phép cộng',
    'Đo lường',
  ]);
  assert.equal((await titles()).length, 3);
  await chip('Đo lường', 'Chủ đề').click();
  assert.deepEqual(await titles(), ['Đo bằng những bước bằng nhau']);
  await chip('Lớp 4', 'Lớp').click();
  assert.deepEqual(await titles(), ['Giải bài toán theo từng bước', 'San bằng các cột']);
  assert.equal(await chip('Mọi chủ đề', 'Chủ đề').getAttribute('aria-pressed'), 'true');
});

test("a riddle's answer shows once asked for", async () => {
  const riddle = cards().filter({ hasText: 'San bằng các cột' });
  assert.equal(await riddle.getByText('TB = 4', { exact: true }).count(), 1);
  const answer = riddle.getByText('4 viên, vì (2 + 4 + 6) : 3 = 4.');
  assert.equal(await answer.isVisible(), false);
  await riddle.getByRole('button', { name: 'Xem đáp án' }).click();
  await answer.waitFor();
  await page.getByRole('button', { name: '← Quay lại' }).click();
  await waitForHome(page);
});
