// A local storage for tests of refused writes: it logs every change, refuses
// writes while `full` is set, writes of the keys `refuses` picks, and any
// write that would take it past `quota` characters (keys and texts), as
// local storage does.
import { memoryStorage, type KeyValueStorage } from '../stores/keeping/storeDeps';

export function recordingStorage(initial: Record<string, string> = {}) {
  const inner = memoryStorage(initial);
  const log: string[] = [];
  const size = () => [...inner.items].reduce((sum, [k, v]) => sum + k.length + v.length, 0);
  const storage = {
    ...inner,
    full: false,
    refuses: (() => false) as (key: string) => boolean,
    quota: Infinity,
    get length() {
      return inner.length;
    },
    setItem(key: string, value: string) {
      const grown = size() - (inner.getItem(key)?.length ?? -key.length) + value.length;
      if (storage.full || storage.refuses(key) || grown > storage.quota) {
        log.push(`refused ${key}=${value}`);
        throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
      }
      log.push(`set ${key}=${value}`);
      inner.setItem(key, value);
    },
    removeItem(key: string) {
      log.push(`remove ${key}`);
      inner.removeItem(key);
    },
  };
  return { storage, log, items: inner.items, size };
}

/**
 * What `storage` holds after each write and removal from now on (its
 * contents now first): what a stop at each step leaves. The list grows with
 * every later change.
 */
export function statesAfterEachChange(storage: KeyValueStorage & { items: Map<string, string> }) {
  const left = [Object.fromEntries(storage.items)];
  const { setItem, removeItem } = storage;
  storage.setItem = (key, value) => {
    setItem(key, value);
    left.push(Object.fromEntries(storage.items));
  };
  storage.removeItem = (key) => {
    removeItem(key);
    left.push(Object.fromEntries(storage.items));
  };
  return left;
}
