// How the page reaches the host. Two channels, one contract:
// - the desktop shell's script message handler "ipc" (its promise answers
//   the JSON text or rejects with the message; events arrive as the DOM
//   event "quillamo-host-event");
// - the HTTP form (browser transport, and the Windows-form web view):
//   POST http://ipc.localhost/<command>?token=..., events as server-sent
//   events from http://ipc.localhost/__events.
import { assetUrls } from './assetUrls';
import {
  ASSET_TOKEN_META,
  EVENTS_PATH,
  HOST_EVENT,
  IPC_HANDLER,
  IPC_HOST,
  DOUBLE_CLICK_META,
  MODE_META,
  TOKEN_META,
  ZEB_HOST,
} from './handshake';
import type { Unlisten } from './index';

interface HostEvent {
  event: string;
  payload: unknown;
}

interface Channel {
  /** Resolves with the answer's JSON text, rejects with the message. */
  call(name: string, args: unknown): Promise<string>;
  /** Starts delivering host events; resolves once delivery is live. */
  openEvents(deliver: (message: HostEvent) => void): Promise<void>;
}

type WebkitHandlers = Partial<
  Record<typeof IPC_HANDLER, { postMessage(message: string): Promise<string> }>
>;

export const isWindowsUserAgent = (userAgent: string = navigator.userAgent): boolean =>
  userAgent.includes('Windows');

const windowsForm = isWindowsUserAgent();

// "http://zeb.localhost" under the Windows-form transport, else "zeb://localhost";
// chosen once, when the page loads. No trailing "/".
export const contentBaseUrl: string = windowsForm ? `http://${ZEB_HOST}` : 'zeb://localhost';

const metaContent = (name: string): string =>
  document.querySelector(`meta[name="${name}"]`)?.getAttribute('content') ?? '';

// The host puts this tag into the page only when it runs in authoring mode;
// read once, when the page loads. It decides what the page shows, nothing more:
// the host still refuses authoring commands to a learner page.
export const authoringMode: boolean = metaContent(MODE_META) === 'authoring';

// A browser tells the page no double-click time: the common default stands in.
const DEFAULT_DOUBLE_CLICK_MS = 500;
const LONGEST_DOUBLE_CLICK_MS = 5000;

/** The desktop's double-click time as the shell tells it, bounded; the default where it tells none. */
function readDoubleClickMs(told: string): number {
  if (!/^\d{1,9}$/.test(told)) return DEFAULT_DOUBLE_CLICK_MS;
  return Math.min(Number(told), LONGEST_DOUBLE_CLICK_MS);
}

// Read once, when the page loads, as the shell read it from the desktop.
export const doubleClickMs: number = readDoubleClickMs(metaContent(DOUBLE_CLICK_META));

// The run's token: the browser transport puts it into the page; the desktop
// shell needs none.
const pageToken = metaContent(TOKEN_META);

// Profile pictures carry a token of their own, which opens nothing else.
export const { convertFileSrc, avatarSrc, avatarRecord } = assetUrls(
  windowsForm,
  metaContent(ASSET_TOKEN_META),
);

const messageOf = (error: unknown): string =>
  error instanceof Error ? error.message : String(error);

function webkitChannel(handlers: WebkitHandlers): Channel | null {
  const ipc = handlers[IPC_HANDLER];
  if (!ipc) return null;
  return {
    call: (name, args) =>
      ipc.postMessage(JSON.stringify({ cmd: name, args })).catch((error: unknown) => {
        throw messageOf(error);
      }),
    openEvents: (deliver) => {
      window.addEventListener(HOST_EVENT, (event) => {
        deliver(JSON.parse((event as CustomEvent<string>).detail) as HostEvent);
      });
      return Promise.resolve();
    },
  };
}

function httpChannel(): Channel {
  const query = `?token=${encodeURIComponent(pageToken)}`;
  return {
    async call(name, args) {
      // A text body keeps this a simple request: no preflight.
      const response = await fetch(`http://${IPC_HOST}/${encodeURIComponent(name)}${query}`, {
        method: 'POST',
        body: JSON.stringify(args),
      }).catch((error: unknown) => {
        throw messageOf(error);
      });
      const text = await response.text();
      if (!response.ok) throw text;
      return text;
    },
    openEvents: (deliver) =>
      new Promise((resolve, reject) => {
        const source = new EventSource(`http://${IPC_HOST}/${EVENTS_PATH}${query}`);
        source.onmessage = (event) => deliver(JSON.parse(event.data as string) as HostEvent);
        source.onopen = () => resolve();
        source.onerror = () => {
          if (source.readyState === EventSource.CLOSED) reject('event stream closed');
        };
      }),
  };
}

let channel: Channel | null = null;
const currentChannel = (): Channel => {
  const handlers = (window as { webkit?: { messageHandlers?: WebkitHandlers } }).webkit
    ?.messageHandlers;
  channel ??= (handlers && webkitChannel(handlers)) || httpChannel();
  return channel;
};

export async function invoke<T>(name: string, args: Record<string, unknown> = {}): Promise<T> {
  const text = await currentChannel().call(name, args);
  return JSON.parse(text) as T;
}

const handlers = new Map<string, Map<number, (payload: unknown) => void>>();
let eventsOpen: Promise<void> | null = null;

const deliver = ({ event, payload }: HostEvent): void => {
  for (const handler of handlers.get(event)?.values() ?? []) handler(payload);
};

export async function listen<T>(event: string, handler: (payload: T) => void): Promise<Unlisten> {
  eventsOpen ??= currentChannel().openEvents(deliver);
  await eventsOpen;
  const id = await invoke<number>('plugin:event|listen', { event });
  const forEvent = handlers.get(event) ?? new Map<number, (payload: unknown) => void>();
  forEvent.set(id, handler as (payload: unknown) => void);
  handlers.set(event, forEvent);
  return () => {
    forEvent.delete(id);
    invoke('plugin:event|unlisten', { event, eventId: id }).catch(() => undefined);
  };
}
