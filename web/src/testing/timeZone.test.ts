// @vitest-environment node
// The tests read times on a family's clock (the zone vite.config.ts gives
// them), seldom UTC's: a run where that zone did not take effect would pass
// tests that fail for a family.
test('the time zone the tests are given is the one in effect, and not UTC', () => {
  const zone = process.env.TZ;
  expect(zone).toBeTruthy();
  for (const instant of [Date.UTC(2026, 0, 1, 20), Date.UTC(2026, 6, 1, 20)]) {
    const local = new Date(instant).toLocaleString('en-GB');
    expect(local).toBe(new Date(instant).toLocaleString('en-GB', { timeZone: zone }));
    expect(local).not.toBe(new Date(instant).toLocaleString('en-GB', { timeZone: 'UTC' }));
  }
});
