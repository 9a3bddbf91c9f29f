// The three mini-games played to their end in Chromium by reading the
// questions off the screen, on a day that has already earned 10 of the 30
// mini-game coins: the race sets a best score, the maze reaches the goal and
// the treasure hunt meets the daily cap. Coins and best are stored. A wrong
// answer's line in the maze and the treasure hunt moves none of their keys.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { answerQuestion, solveRiddle } from '../drivers/minigameSolver.mjs';
import { readProfileRecords, seedProgress } from '../drivers/learnerHarness.mjs';
import { openSampleHome, openScreen } from '../drivers/sampleHome.mjs';
import { boxesOf } from '../support/standingBoxes.mjs';

const CAP_LINE = '🔒 Đã đạt giới hạn xu mini-game hôm nay, mai chơi lại nhé!';
const WRONG_LINE = 'Chưa đúng, thử lại nhé!';
let host;
let page;

before(async () => {
  ({ host, page } = await openSampleHome());
  await page.clock.install();
  const today = await page.evaluate(() => {
    const d = new Date();
    const pad = (n) => String(n).padStart(2, '0');
    return `${d.getFullYear()}-${pad(d.getMonth() + 1)}-${pad(d.getDate())}`;
  });
  // The reloaded page starts its application after a frame: time still runs.
  await seedProgress(page, { coins: 0, minigameCoinsDate: today, minigameCoinsToday: 10 });
  // The screen loads its code while time runs (React reveals it on a timer).
  await openScreen(page, 'Mini-game', '🎮 Mini-game');
  // Paused: the countdowns move only when the test runs the clock.
  await page.clock.pauseAt(Date.now() + 1000);
});
after(() => host?.stop());

const button = (name) => page.getByRole('button', { name, exact: true });
const question = () => page.getByTestId('question');

/** Reads the question and its four choices and taps the right one. */
async function answer() {
  const text = await question().textContent();
  const grid = question().locator('xpath=following-sibling::div[contains(@class, "grid")]');
  const choices = (await grid.getByRole('button').allTextContents()).map(Number);
  await grid
    .getByRole('button', { name: String(answerQuestion(text, choices)), exact: true })
    .click();
  return text;
}

async function start(game, difficulty) {
  await page.getByRole('button', { name: new RegExp(game) }).click();
  await page.getByRole('dialog', { name: game }).waitFor();
  await button(difficulty).click();
}

test('race: five right answers, then the clock runs out; a new best is stored', async () => {
  await start('Đua tính nhẩm', 'Dễ');
  for (let right = 1; right <= 5; right++) {
    await answer();
    await page.getByText(`✅ ${right}`).waitFor();
  }
  await page.clock.runFor(60_000);
  await page.getByRole('heading', { name: 'Hết giờ! 🎉' }).waitFor();
  await page.getByText('Con trả lời đúng 5 câu!').waitFor();
  await page.getByText('+5 🪙').waitFor();
  await page.getByText('🎉 Kỷ lục mới!').waitFor();
  assert.equal(await page.getByText(CAP_LINE).count(), 0);
  await button('Xong rồi!').click();
  await page.getByText('🏆 Kỷ lục: 5 câu').waitFor();
});

test('maze: six doors opened by right answers reach the goal', async () => {
  await start('Mê cung phép tính', 'Vừa');
  for (let door = 0; door < 6; door++) await answer();
  await page.getByRole('heading', { name: 'Tới đích rồi! 🏁' }).waitFor();
  await page.getByText('+10 🪙').waitFor();
  assert.equal(await page.getByText(CAP_LINE).count(), 0);
  await button('Xong rồi!').click();
});

test('treasure hunt: five riddles solved on the keypad; the cap leaves 5 of 20 coins', async () => {
  await page.getByRole('button', { name: /Săn kho báu/ }).click();
  await button('Bắt đầu tìm mật mã! 💎').click();
  await button('Khó').click();
  for (let chest = 1; chest <= 5; chest++) {
    await button(`Rương ${chest}`).click();
    for (const digit of solveRiddle(await question().textContent())) await button(digit).click();
    if (chest < 5) await button(`Rương ${chest} đã mở`).waitFor();
  }
  await page.getByRole('heading', { name: 'Xong rồi! 💎' }).waitFor();
  await page.getByText('Con mở được 5/5 rương!').waitFor();
  await page.getByText('+5 🪙').waitFor();
  await page.getByText(CAP_LINE).waitFor();
  await button('Xong rồi!').click();

  const { progress } = await readProfileRecords(page);
  assert.equal(progress.state.coins, 20);
  assert.equal(progress.state.minigameCoinsToday, 30);
  assert.deepEqual(progress.state.duaTinhNhamBestScore, { de: 5, vua: 0, kho: 0 });
});

test('a wrong answer flashes its line in a place kept for it: no key moves, the line is heard', async () => {
  const keys = page.getByRole('main').getByRole('button');
  const status = page.getByRole('status');
  const line = page.getByText(WRONG_LINE, { exact: true });
  const games = [
    {
      name: 'maze',
      open: () => start('Mê cung phép tính', 'Dễ'),
      answerWrong: async () => {
        const choices = (await keys.allTextContents()).map(Number).filter(Number.isInteger);
        const right = answerQuestion(await question().textContent(), choices);
        await button(String(choices.find((choice) => choice !== right))).click();
      },
    },
    {
      name: 'treasure hunt',
      open: async () => {
        await page.getByRole('button', { name: /Săn kho báu/ }).click();
        await button('Bắt đầu tìm mật mã! 💎').click();
        await button('Dễ').click();
        await button('Rương 1').click();
      },
      // No riddle's number starts with 0.
      answerWrong: async () => {
        const slots = await page.getByTestId('digit-slots').locator('span').count();
        for (let i = 0; i < slots; i++) await button('0').click();
      },
    },
  ];
  for (const { name, open, answerWrong } of games) {
    await open();
    const before = await boxesOf(keys);
    assert.equal(await status.ariaSnapshot(), '- status', name);
    await answerWrong();
    await line.waitFor();
    assert.deepEqual(await boxesOf(keys), before, `${name}: during the flash`);
    assert.equal(await status.ariaSnapshot(), `- status: ${WRONG_LINE}`, name);
    await page.clock.runFor(500);
    await line.waitFor({ state: 'hidden' });
    assert.deepEqual(await boxesOf(keys), before, `${name}: after the flash`);
    await button('← Thoát').click();
  }
});
