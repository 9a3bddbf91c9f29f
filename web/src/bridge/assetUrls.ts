// Profile pictures through the shell's asset scheme. A profile record keeps
// its picture as an asset URL in whatever form the shell that stored it
// wrote, the file's path percent-encoded whole as the last segment and the
// upload time after "?v=":
// - "asset://localhost/<path>" (the desktop shell),
// - "http://asset.localhost/<path>" (the Windows form),
// - "http://asset.localhost/<token>/<path>" (earlier runs of the browser
//   transport, whose token has changed since).
// It is drawn in this run's form, with this run's token.
import { ASSET_HOST } from './handshake';

export interface AssetUrls {
  /** The URL that shows the file at `path` in this run. */
  convertFileSrc(path: string): string;
  /** The URL that shows a stored picture in this run; null when it names no picture file. */
  avatarSrc(stored: string | null): string | null;
  /** What a profile record keeps for a picture saved at `path` at `savedAtMs`: no token, so it outlives the run. */
  avatarRecord(path: string, savedAtMs: number): string;
}

interface StoredPicture {
  path: string;
  query: string;
}

function readStoredPicture(stored: string): StoredPicture | null {
  let url: URL;
  try {
    url = new URL(stored);
  } catch {
    return null;
  }
  const segments = url.pathname.split('/').slice(1);
  const desktop = url.protocol === 'asset:' && url.host === 'localhost' && segments.length === 1;
  const windows =
    url.protocol === 'http:' &&
    url.host === ASSET_HOST &&
    (segments.length === 1 || segments.length === 2);
  if (!desktop && !windows) return null;
  try {
    const path = decodeURIComponent(segments.at(-1) ?? '');
    return path ? { path, query: url.search } : null;
  } catch {
    return null;
  }
}

/** The asset URLs of a page in the Windows form or not, `token` the asset host's (none in the desktop shell). */
export function assetUrls(windowsForm: boolean, token: string): AssetUrls {
  const recordBase = windowsForm ? `http://${ASSET_HOST}` : 'asset://localhost';
  // The asset host takes its token as the path's first segment: the page
  // reaches that host cross-site, so no cookie goes along.
  const drawBase = windowsForm && token ? `${recordBase}/${encodeURIComponent(token)}` : recordBase;
  const convertFileSrc = (path: string): string => `${drawBase}/${encodeURIComponent(path)}`;
  return {
    convertFileSrc,
    avatarSrc(stored) {
      const picture = stored === null ? null : readStoredPicture(stored);
      return picture && `${convertFileSrc(picture.path)}${picture.query}`;
    },
    avatarRecord: (path, savedAtMs) => `${recordBase}/${encodeURIComponent(path)}?v=${savedAtMs}`,
  };
}
