// The one way the stores write a text to local storage. A write it refuses
// (its quota is full) throws there; here it leaves the stored text as it was,
// is noted for the family, and answers false, so nothing that depends on it
// (a removal, a write over a record not yet kept aside) goes ahead.
import type { StoreDeps } from './storeDeps';

export function storeText(
  { storage, watch }: Pick<StoreDeps, 'storage' | 'watch'>,
  key: string,
  text: string,
): boolean {
  try {
    storage.setItem(key, text);
  } catch {
    watch.getState().refusedWrite();
    return false;
  }
  watch.getState().wrote();
  return true;
}
