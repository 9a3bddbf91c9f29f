// The content server's base URL. Set at build time through
// VITE_CONTENT_SERVER_BASE_URL; a test run may override it once at start with
// the page query "?contentServer=<url>" or the local-storage key
// "quillamo-content-server". Empty when none is set: the page then has no
// server to ask and lives on the packs installed with it.
export const CONTENT_SERVER_OVERRIDE_KEY = 'quillamo-content-server';

export function resolveContentServerBaseUrl(
  search: string,
  storedOverride: string | null,
  buildValue: string | undefined,
): string {
  const fromQuery = new URLSearchParams(search).get('contentServer');
  return fromQuery || storedOverride || buildValue || '';
}

export const contentServerBaseUrl = resolveContentServerBaseUrl(
  globalThis.location?.search ?? '',
  globalThis.localStorage?.getItem(CONTENT_SERVER_OVERRIDE_KEY) ?? null,
  import.meta.env.VITE_CONTENT_SERVER_BASE_URL as string | undefined,
);
