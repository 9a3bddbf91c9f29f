// The names the page and the shells agree on to find each other; the host's
// copy is src/shell/handshake.hpp (its handshake_test checks the two agree).

/** The desktop shell's script message handler for commands. */
export const IPC_HANDLER = 'ipc';
/** The DOM event that carries host events to the page in the desktop shell. */
export const HOST_EVENT = 'quillamo-host-event';

/** The browser transport's hosts (also the Windows-form web view's). */
export const IPC_HOST = 'ipc.localhost';
export const ZEB_HOST = 'zeb.localhost';
export const ASSET_HOST = 'asset.localhost';
/** The event stream's path on the IPC host. */
export const EVENTS_PATH = '__events';
/** The meta tag holding the run's token. */
export const TOKEN_META = 'quillamo-token';
/** The meta tag holding the asset host's token, which fetches profile pictures and nothing else. */
export const ASSET_TOKEN_META = 'quillamo-asset-token';

/** The meta tag that says the program runs in authoring mode. */
export const MODE_META = 'quillamo-mode';

/** The meta tag holding the desktop's double-click time (ms); only the desktop shell has one. */
export const DOUBLE_CLICK_META = 'quillamo-double-click-ms';
