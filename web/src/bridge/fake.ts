// A stand-in for the host in tests: scripted command answers, a record of
// every call, and events emitted on demand. `vi.mock('<path to>/bridge')`
// puts it in place of the bridge (__mocks__/index.ts); drive it through
// `fakeHost`.
import { assetUrls } from './assetUrls';
import type { LearnerStorageStatus } from './commandTypes';
import type { Unlisten } from './index';

type Handler = (args: Record<string, unknown>) => unknown;

interface FakeHostState {
  handlers: Map<string, Handler>;
  listeners: Map<string, Set<(payload: unknown) => void>>;
  calls: { name: string; args: Record<string, unknown> }[];
}

const state: FakeHostState = { handlers: new Map(), listeners: new Map(), calls: [] };

/** Learner mode unless a test turns authoring on with `fakeHost.setAuthoringMode`. */
export let authoringMode = false;

/** The default a browser gets unless a test sets the desktop's with `fakeHost.setDoubleClickMs`. */
export let doubleClickMs = 500;

export const fakeHost = {
  /** Answers `name` with the handler's result; a thrown value rejects the call. */
  handle(name: string, handler: Handler): void {
    state.handlers.set(name, handler);
  },
  calls(name?: string) {
    return state.calls.filter((c) => name === undefined || c.name === name);
  },
  emit(event: string, payload: unknown): void {
    for (const listener of state.listeners.get(event) ?? []) listener(payload);
  },
  listenerCount(event: string): number {
    return state.listeners.get(event)?.size ?? 0;
  },
  /** What `learner_storage_status` answers; without it the command is unknown, as to an older host. */
  setStorageStatus(status: LearnerStorageStatus): void {
    state.handlers.set('learner_storage_status', () => status);
  },
  setAuthoringMode(on: boolean): void {
    authoringMode = on;
  },
  setDoubleClickMs(ms: number): void {
    doubleClickMs = ms;
  },
  reset(): void {
    authoringMode = false;
    doubleClickMs = 500;
    state.handlers.clear();
    state.listeners.clear();
    state.calls.length = 0;
  },
};

export const isWindowsUserAgent = (userAgent: string = navigator.userAgent): boolean =>
  userAgent.includes('Windows');

export const contentBaseUrl = 'zeb://localhost';

export async function invoke<T>(name: string, args: Record<string, unknown> = {}): Promise<T> {
  state.calls.push({ name, args });
  const handler = state.handlers.get(name);
  if (!handler) throw `Command ${name} not found`;
  return (await handler(args)) as T;
}

export async function listen<T>(event: string, handler: (payload: T) => void): Promise<Unlisten> {
  const set = state.listeners.get(event) ?? new Set();
  const listener = handler as (payload: unknown) => void;
  set.add(listener);
  state.listeners.set(event, set);
  return () => void set.delete(listener);
}

// Profile pictures as the desktop shell shows them.
export const { convertFileSrc, avatarSrc, avatarRecord } = assetUrls(false, '');
