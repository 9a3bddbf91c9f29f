// @vitest-environment node
import { prefetchWhenIdle, type IdleScheduler } from './prefetchWhenIdle';

/** An idle scheduler the test drives: `idle()` runs the moment that is waiting. */
function fakeIdle() {
  let waiting: (() => void) | null = null;
  const schedule: IdleScheduler = (run) => {
    waiting = run;
    return () => (waiting = null);
  };
  const idle = async () => {
    const run = waiting;
    waiting = null;
    run?.();
    // Let the load settle and the next moment be asked for.
    await new Promise((resolve) => setTimeout(resolve, 0));
  };
  return { schedule, idle, pending: () => waiting !== null };
}

test('loads one at a time, each at its own idle moment, past a failure, to the end', async () => {
  const order: string[] = [];
  const load =
    (name: string, fails = false) =>
    async () => {
      order.push(name);
      if (fails) throw new Error('chunk missing');
    };
  const { schedule, idle, pending } = fakeIdle();
  prefetchWhenIdle([load('lesson'), load('shop', true), load('settings')], schedule);
  expect(order).toEqual([]);
  await idle();
  expect(order).toEqual(['lesson']);
  await idle();
  await idle();
  expect(order).toEqual(['lesson', 'shop', 'settings']);
  expect(pending()).toBe(false);
});

test('a stop cancels the waiting moment and every load after it', async () => {
  const loads = [vi.fn(async () => undefined), vi.fn(async () => undefined)];
  const { schedule, idle, pending } = fakeIdle();
  const stop = prefetchWhenIdle(loads, schedule);
  await idle();
  stop();
  expect(pending()).toBe(false);
  await idle();
  expect(loads[0]).toHaveBeenCalledTimes(1);
  expect(loads[1]).not.toHaveBeenCalled();
});
