/** A listener of the page's window, with the type of event it hears. */
export type WindowListener = readonly [type: string, listener: (event: never) => void];

/**
 * Listens on `view` in the capture phase, ahead of every control of the
 * page; answers the function that stops listening.
 */
export function listenAhead(view: Window, listeners: readonly WindowListener[]): () => void {
  for (const [type, listener] of listeners) {
    view.addEventListener(type, listener as EventListener, true);
  }
  return () => {
    for (const [type, listener] of listeners) {
      view.removeEventListener(type, listener as EventListener, true);
    }
  };
}
