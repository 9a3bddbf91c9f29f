// What the banner says while records a later release wrote are held, record
// by record, for every child listed, whoever is picked: those it wrote this
// release neither shows nor saves, and the other record of a child's held
// with them it shows but does not save. What is not named (another child's
// learning, say) is shown and saved as ever.
import { PROFILE_RECORD_NAMES } from '../stores/records/recordConditions';
import {
  isProfileScope,
  profileKeyParts,
  profileScope,
  profileScopedKey,
} from '../stores/records/registryRecord';
import { childName, recordWords } from './recordWords';
import { joined, uncapitalized } from './sentenceParts';

/** The records held read-only, by key. */
export interface HeldRecords {
  /** Written by a later release: read as their defaults, never written. */
  newer: readonly string[];
  /** Held with them (a child's other record): read, never written. */
  heldToo: readonly string[];
}

/**
 * The records of the held `scopes` the family is told of: those of no child,
 * and those of each child of `listed` (a deleted child's are gone);
 * `isNewer` judges a child's record. A scope of no child is the key of the
 * one record a later release wrote.
 */
export function heldRecords(
  scopes: readonly string[],
  listed: readonly string[],
  isNewer: (key: string) => boolean,
): HeldRecords {
  const newer: string[] = [];
  const heldToo: string[] = [];
  for (const scope of scopes) {
    if (!isProfileScope(scope)) {
      newer.push(scope);
      continue;
    }
    const profileId = listed.find((id) => profileScope(id) === scope);
    if (profileId === undefined) continue;
    const keys = PROFILE_RECORD_NAMES.map((name) => profileScopedKey(name, profileId));
    const written = keys.filter(isNewer);
    // A child's record a later release wrote that is no longer stored: neither is told apart.
    const apart = written.length > 0 ? written : keys;
    newer.push(...apart);
    heldToo.push(...keys.filter((key) => !apart.includes(key)));
  }
  return { newer, heldToo };
}

/** The banner's text; `nameOf` gives a child's name by profile. */
export function newerReleaseText(
  { newer, heldToo }: HeldRecords,
  nameOf: (profileId: string) => string | undefined,
): string {
  // The children's learning first, as the notices tell records.
  const names = (keys: readonly string[]) =>
    keys
      .map((key) => recordWords(key, nameOf))
      .sort((a, b) => a.rank - b.rank)
      .map(({ name }) => uncapitalized(name));
  // Several names, some with commas of their own, read apart as a list.
  const [only, ...more] = names(newer);
  const wrote =
    more.length > 0
      ? `đã lưu những phần sau: ${[only, ...more].join('; ')}. Phiên bản này không hiển thị và không lưu những phần đó`
      : `đã lưu ${only}, nên phiên bản này không hiển thị và không lưu phần đó`;
  const alsoHeld = heldToo.length > 0 ? `, và cũng không lưu ${joined(names(heldToo))}` : '';
  const children = new Set(
    [...newer, ...heldToo].flatMap((key) => {
      const parts = profileKeyParts(key);
      return parts === null ? [] : [childName(parts.profileId, nameOf)];
    }),
  );
  const after =
    children.size > 0
      ? `những gì ${joined([...children])} làm bây giờ sẽ không được giữ lại`
      : 'những thay đổi bây giờ sẽ không được giữ lại';
  // Said only while no child's learning is held, whoever is picked.
  const untouched = children.size > 0 ? '' : ' Tiến độ học của bé không bị ảnh hưởng.';
  return `Một phiên bản mới hơn của ứng dụng ${wrote}${alsoHeld} (${after}).${untouched} Dữ liệu cũ vẫn còn nguyên. Hãy cài phiên bản mới nhất của ứng dụng rồi mở lại.`;
}
