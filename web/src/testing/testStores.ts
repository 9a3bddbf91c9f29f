// A fresh, isolated set of the learner stores over a storage held in memory,
// with a clock the test moves by hand.
import type { Clock } from '../lib/clock';
import { createInventoryStore } from '../stores/inventoryStore';
import { createProfileRegistry } from '../stores/profileRegistry';
import { createProfileStore } from '../stores/profileStore';
import { createProgressStore } from '../stores/progressStore';
import { memoryStorage, type KeyValueStorage } from '../stores/keeping/storeDeps';
import { createStorageWatch } from '../stores/keeping/storageWatch';

export interface ManualClock extends Clock {
  set(localDate: string): void;
}

/** A clock at local noon of the given "YYYY-MM-DD". */
export function manualClock(localDate = '2026-03-01'): ManualClock {
  let ms = 0;
  const clock = {
    now: () => ms,
    set: (date: string) => {
      const [y, m, d] = date.split('-').map(Number);
      ms = new Date(y ?? 0, (m ?? 1) - 1, d ?? 1, 12).getTime();
    },
  };
  clock.set(localDate);
  return clock;
}

export function createTestStores(
  initial: Record<string, string> = {},
  date = '2026-03-01',
  storage: KeyValueStorage & { readonly items: Map<string, string> } = memoryStorage(initial),
  watch = createStorageWatch(),
) {
  const clock = manualClock(date);
  let draws = 0;
  const deps = { storage, clock, watch, random: () => (draws++ % 1000) / 1000 };
  const registry = createProfileRegistry(deps);
  const progress = createProgressStore(deps, registry);
  const inventory = createInventoryStore(deps, registry, progress);
  const profiles = createProfileStore(registry, progress, inventory);
  const stored = (key: string): unknown => JSON.parse(storage.getItem(key) ?? 'null');
  return { deps, storage, clock, watch, registry, progress, inventory, profiles, stored };
}
