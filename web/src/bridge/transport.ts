// Placeholder until the shell transports land: the signatures are final.
import type { Unlisten } from './index';

export const isWindowsUserAgent = (userAgent: string = navigator.userAgent): boolean =>
  userAgent.includes('Windows');

// "http://zeb.localhost" under the Windows-form transport, else "zeb://localhost";
// chosen once, when the page loads. No trailing "/".
export const contentBaseUrl: string = isWindowsUserAgent()
  ? 'http://zeb.localhost'
  : 'zeb://localhost';

export function invoke<T>(name: string, args: Record<string, unknown> = {}): Promise<T> {
  void args;
  return Promise.reject(`Command ${name} not found`);
}

export function listen<T>(event: string, handler: (payload: T) => void): Promise<Unlisten> {
  void event;
  void handler;
  return Promise.resolve(() => undefined);
}

export function convertFileSrc(path: string): string {
  return isWindowsUserAgent()
    ? `http://asset.localhost/${encodeURIComponent(path)}`
    : `asset://localhost/${encodeURIComponent(path)}`;
}
