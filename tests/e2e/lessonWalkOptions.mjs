// Drivers of the lesson walk for the items whose choices carry their value in
// `data-value`: the geometry, fraction, decimal, equation and ratio items. A
// choice is found by the option as the document writes it, so choices shown
// only as a picture (angles, solids, stacked fractions) are found too.
import assert from 'node:assert/strict';
import { drag } from './learnerHarness.mjs';

const WRONG = '🤔 Thử lại nhé';

const byValue = (page, value) =>
  page.locator(`section button[data-value=${JSON.stringify(String(value))}]`);

const firstWrong = (item) => item.options.find((option) => option !== item.answer);

/** Taps a wrong option first when asked, then the answer. */
export async function tapOption(page, item, wrongFirst) {
  if (wrongFirst) {
    await byValue(page, firstWrong(item)).click();
    await page.getByRole('status').getByText(WRONG).waitFor();
  }
  await byValue(page, item.answer).click();
}

/** Drags a chip onto the slot with the mouse; a wrong one shows there, then leaves. */
async function dropChip(page, item, wrongFirst) {
  const slot = page.getByTestId('drop-slot');
  if (wrongFirst) {
    await drag(page, byValue(page, firstWrong(item)), slot);
    await page.getByRole('status').getByText(WRONG).waitFor();
    await page.waitForFunction(
      () => !document.querySelector('[data-testid="drop-slot"]').textContent,
    );
  }
  await drag(page, byValue(page, item.answer), slot);
  assert.ok((await slot.textContent()).length > 0, 'the right value stays in the slot');
}

const TAPPED = [
  'duong_tron_nhan',
  'goc',
  'tap_goc',
  'quan_he_duong_thang',
  'suy_luan_duong_thang',
  'so_sanh_hinh',
  'hinh_luoi',
  'da_giac_canh',
  'dien_tich_hinh',
  'dem_khoi_don_vi',
  'the_tich_dien_tich_khoi',
  'hinh_khai_trien',
  'phan_so',
  'bien_doi_phan_so',
  'phep_tinh_phan_so',
  'so_thap_phan',
  'phep_tinh_thap_phan',
  'tim_x',
  'bieu_thuc',
  'ti_so',
  'ti_so_phan_tram',
  'gia_tri_phan_tram',
  'tim_hai_so_tu_ti_so',
];

export const OPTION_DRIVERS = {
  ...Object.fromEntries(TAPPED.map((type) => [type, tapOption])),
  bieu_thuc_chu: dropChip,
};
