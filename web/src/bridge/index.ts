// The page's one view of the host. Every screen reaches the host, its events,
// its content and its files through this module only; tests replace it with
// ./fake.

export type Unlisten = () => void;

export {
  invoke,
  listen,
  convertFileSrc,
  avatarSrc,
  avatarRecord,
  contentBaseUrl,
  isWindowsUserAgent,
  authoringMode,
  doubleClickMs,
} from './transport';
