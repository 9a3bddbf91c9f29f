/**
 * Waits until every promise has answered, then fails with the first failure
 * in list order, so nothing is still running when a failure is reported.
 */
export async function allAnswered(promises: readonly Promise<unknown>[]): Promise<void> {
  const results = await Promise.allSettled(promises);
  const failed = results.find((r) => r.status === 'rejected');
  if (failed) throw failed.reason;
}
