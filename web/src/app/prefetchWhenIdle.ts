/** Runs `run` at an idle moment; answers a cancel. */
export type IdleScheduler = (run: () => void) => () => void;

/**
 * The browser's idle callback; where there is none (WebKitGTK), the moment
 * after the next frame has been drawn.
 */
export const whenIdle: IdleScheduler = (run) => {
  if (typeof requestIdleCallback === 'function') {
    const id = requestIdleCallback(run);
    return () => cancelIdleCallback(id);
  }
  let timer: ReturnType<typeof setTimeout> | undefined;
  const frame = requestAnimationFrame(() => (timer = setTimeout(run, 0)));
  return () => {
    cancelAnimationFrame(frame);
    clearTimeout(timer);
  };
};

/**
 * Calls each of `loads` in turn, each at an idle moment after the previous one
 * has settled, so fetching never competes with what the page is doing; a
 * failed load is left to the real opening to report. Answers a stop.
 */
export function prefetchWhenIdle(
  loads: readonly (() => Promise<unknown>)[],
  idle: IdleScheduler = whenIdle,
): () => void {
  let stopped = false;
  let cancel: (() => void) | null = null;
  const from = (index: number) => {
    const load = loads[index];
    if (stopped || !load) return;
    cancel = idle(() => {
      void load()
        .catch(() => undefined)
        .then(() => from(index + 1));
    });
  };
  from(0);
  return () => {
    stopped = true;
    cancel?.();
  };
}
