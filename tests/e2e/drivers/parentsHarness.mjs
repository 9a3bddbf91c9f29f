// The parents' gate, answered as a parent would: read the sum, type it.

/** Answers the gate on screen and waits for the parents' area. */
export async function unlockParents(page) {
  const question = await page.getByTestId('gate-question').textContent();
  const sum = question
    .replace(' = ?', '')
    .split(' + ')
    .reduce((total, n) => total + Number(n), 0);
  await page.getByRole('spinbutton', { name: 'Đáp số' }).fill(String(sum));
  await page.getByRole('button', { name: 'Vào', exact: true }).click();
  await page.getByRole('heading', { name: '👪 Phụ huynh' }).waitFor();
}
