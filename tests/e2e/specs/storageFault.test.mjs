// Saves that do not reach the disk: the host reports the fault
// (QUILLAMO_STORAGE_FAULT, a test seam), and every screen shows a banner that
// says why and what to do; nothing promises a choice will be kept.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { startHost } from '../drivers/host.mjs';
import { samplePacks, waitForHome } from '../drivers/learnerHarness.mjs';
import { openScreen } from '../drivers/sampleHome.mjs';

for (const [fault, why] of [
  ['disk_full', /ổ đĩa của máy đã đầy/i],
  ['read_only', /chỉ cho đọc, không cho ghi/],
]) {
  test(`${fault}: the banner on every screen says why; no choice is promised`, async () => {
    const host = await startHost({
      packsDir: samplePacks,
      env: { QUILLAMO_STORAGE_FAULT: fault },
    });
    try {
      const { page } = await host.openPage();
      await waitForHome(page);
      const banner = page.getByRole('alert').filter({ hasText: /^Không lưu được tiến độ/ });
      await banner.waitFor();
      assert.match(await banner.textContent(), why);

      await page.getByRole('tab', { name: 'Lớp 2' }).click();
      await page.getByRole('tab', { name: 'Lớp 2', selected: true }).waitFor();
      assert.equal(await page.getByRole('dialog').count(), 0);

      await openScreen(page, 'Cài đặt', '⚙️ Cài đặt');
      await banner.waitFor();
    } finally {
      await host.stop();
    }
  });
}
