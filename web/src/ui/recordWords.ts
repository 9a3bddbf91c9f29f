// A stored record in the family's words: its name, its place in the notice
// (the children's list and their learning before purchases and settings),
// what a copy from earlier lacks of it, what went when no copy brought it
// back, told by what the record holds and whether any of it could be read,
// and what this release shows of a child's record it cannot read and keeps as
// it is for a later release.
import { EXPERIENCE_KEY } from '../stores/records/experienceRecord';
import { GENERATION_SETTINGS_KEY } from '../stores/records/generationSettingsRecord';
import { PLAYER_SETTINGS_KEY } from '../stores/records/playerSettingsRecord';
import {
  INVENTORY_KEY,
  profileKeyParts,
  PROFILES_KEY,
  PROGRESS_KEY,
} from '../stores/records/registryRecord';

/** What was done after a copy, in the order told: the learning first. */
export const DONE_SINCE = ['những gì bé học', 'những món bé mua', 'những thay đổi'] as const;
const [LEARNED, BOUGHT, CHANGES] = DONE_SINCE;

export interface RecordWords {
  name: string;
  /** Lower comes first. */
  rank: number;
  /** What was done to it after a copy, so is gone once that copy put it back. */
  doneSince: (typeof DONE_SINCE)[number];
  /** What became of it with no copy to bring it back, some of it read. */
  withoutCopy: string;
  /** What became of it with no copy to bring it back and none of it read. */
  nothingRead: string;
  /**
   * What this release shows of a child's record none of which it could read,
   * kept as it is for a later release (only a child's records are held so).
   */
  nothingShown?: string;
}

// The registry is listed again from the children's records, read or not.
const REBUILT = 'đã được lập lại từ dữ liệu học tập của từng bé';

const SETTINGS: ReadonlyArray<readonly [key: string, name: string]> = [
  [PLAYER_SETTINGS_KEY, 'Tốc độ đọc đã chọn trong phần Cài đặt'],
  [EXPERIENCE_KEY, 'Hình linh vật, âm thanh và lời giới thiệu đã chọn cho ứng dụng'],
  [GENERATION_SETTINGS_KEY, 'Cỡ hình minh hoạ trong bài học và các cài đặt soạn bài'],
];

/** The child of `profileId` as the family's texts name her. */
export const childName = (
  profileId: string,
  nameOf: (profileId: string) => string | undefined,
): string => nameOf(profileId)?.trim() || 'một bé';

/** The record of `key`; `nameOf` gives a child's name by profile. */
export function recordWords(
  key: string,
  nameOf: (profileId: string) => string | undefined,
): RecordWords {
  if (key === PROFILES_KEY) {
    return {
      name: 'Danh sách hồ sơ của các bé',
      rank: 0,
      doneSince: CHANGES,
      withoutCopy: REBUILT,
      nothingRead: REBUILT,
    };
  }
  const parts = profileKeyParts(key);
  // The single-child release kept its one child's records under no profile.
  const recordName = parts ? parts.name : key;
  const whose = parts ? childName(parts.profileId, nameOf) : 'bé';
  if (recordName === PROGRESS_KEY) {
    return {
      name: `Tiến độ học của ${whose}`,
      rank: 1,
      doneSince: LEARNED,
      withoutCopy: 'bé có thể đã mất một số xu, sao và bài đã học',
      nothingRead: 'sao, xu và các bài đã học đều bắt đầu lại từ đầu',
      nothingShown: 'phiên bản này hiển thị sao, xu và các bài đã học như lúc mới bắt đầu',
    };
  }
  if (recordName === INVENTORY_KEY) {
    return {
      name: `Đồ đã mua trong cửa hàng của ${whose}`,
      rank: 2,
      doneSince: BOUGHT,
      withoutCopy: 'bé có thể đã mất một số món đã mua',
      nothingRead: 'các món đã mua không còn nữa',
      nothingShown: 'phiên bản này không hiển thị các món đã mua',
    };
  }
  for (const [place, [settingKey, name]] of SETTINGS.entries()) {
    if (settingKey === key) {
      return {
        name,
        rank: 3 + place,
        doneSince: CHANGES,
        withoutCopy: 'có thể cần chọn lại',
        nothingRead: 'đã trở về như lúc đầu, cần chọn lại',
      };
    }
  }
  return {
    name: 'Một phần dữ liệu khác của ứng dụng',
    rank: 3 + SETTINGS.length,
    doneSince: CHANGES,
    withoutCopy: 'có thể đã trở về như lúc đầu',
    nothingRead: 'đã trở về như lúc đầu',
  };
}
