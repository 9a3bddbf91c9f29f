// What the tips, stories and mini-game tests share: the host on the sample
// packs with the page on home, a screen opened from the side bar, and polling
// from node for pages whose clock is paused.
import { startHost } from './host.mjs';
import { samplePacks, waitForHome } from './learnerHarness.mjs';

/** `quillamo --serve` on the sample packs, its page on home. */
export async function openSampleHome() {
  const host = await startHost({ packsDir: samplePacks });
  const { page } = await host.openPage();
  await waitForHome(page);
  return { host, page };
}

/** Taps the side bar's `label` and waits for the screen's `heading`. */
export async function openScreen(page, label, heading) {
  await page.getByRole('button', { name: label, exact: true }).click();
  await page.getByRole('heading', { name: heading }).waitFor();
}

/**
 * Polls `check` from node until it answers true: while the page's clock is
 * paused, its own timers and animation frames stand still.
 */
export async function until(check) {
  for (let tries = 0; !(await check()); tries++) {
    if (tries > 200) throw new Error(`never true: ${check}`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}
