// @vitest-environment node
// The tests read times on a family's clock, Vietnam's (vite.config.ts gives
// it to them), seldom UTC's: a run where that zone did not take effect, or
// where the environment's zone stood in for a config line removed, would pass
// tests that fail for a family.
test('the tests run on Vietnam time', () => {
  expect(process.env.TZ).toBe('Asia/Ho_Chi_Minh');
  // 20:00 UTC on 1 January and 1 July: 03:00 the next day in Vietnam, which keeps no summer time.
  for (const [instant, local] of [
    [Date.UTC(2026, 0, 1, 20), '02/01/2026, 03:00:00'],
    [Date.UTC(2026, 6, 1, 20), '02/07/2026, 03:00:00'],
  ] as const) {
    expect(new Date(instant).toLocaleString('en-GB')).toBe(local);
    expect(new Date(instant).getTimezoneOffset()).toBe(-420);
  }
});
