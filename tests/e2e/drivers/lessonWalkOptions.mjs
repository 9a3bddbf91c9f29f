// Drivers of the lesson walk for the geometry, fraction, decimal, equation and
// ratio items; the chips of `bieu_thuc_chu` are dragged with the mouse.
import assert from 'node:assert/strict';
import { drag } from './learnerHarness.mjs';
import { answer, choice, expectWrong, wrongValue } from './lessonWalkChoices.mjs';

/** Taps a wrong option first when asked, then the answer. */
const tapOption = (page, item, wrongFirst) => answer(page, item.answer, wrongFirst);

/** Drags a chip onto the slot with the mouse; a wrong one shows there, then leaves. */
async function dropChip(page, item, wrongFirst) {
  const slot = page.getByTestId('drop-slot');
  if (wrongFirst) {
    await drag(page, choice(page, await wrongValue(page, item.answer)), slot);
    await expectWrong(page);
    await page.waitForFunction(
      () => !document.querySelector('[data-testid="drop-slot"]').textContent,
    );
  }
  await drag(page, choice(page, item.answer), slot);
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
