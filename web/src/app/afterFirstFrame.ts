/**
 * Runs `work` once the page's first frame has been drawn. Where frames never
 * come (a window hidden at start), it runs after `fallbackMs` all the same.
 */
export function afterFirstFrame(work: () => void, fallbackMs = 1000): void {
  let done = false;
  const once = () => {
    if (done) return;
    done = true;
    work();
  };
  // The frame is drawn after the animation callback, before the next task.
  requestAnimationFrame(() => setTimeout(once, 0));
  setTimeout(once, fallbackMs);
}
