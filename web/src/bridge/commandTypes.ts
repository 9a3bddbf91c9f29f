// The records that the host's commands take or answer, under the names the
// command rows give them (`answers{...}` and record_reader<T>::name). The
// generated ./commands imports them, so a name the host uses and the page does
// not declare fails the type check.

/** One pack the content server offers, as its catalog lists it. */
export interface PackCatalogEntry {
  grade: string;
  sha256: string;
  size: number;
  url: string;
}

export type CommonPackUpdate = 'updated' | 'already_latest';

/** Where the host stored a file. */
export interface SavedPath {
  path: string;
}

export interface AssetPresence {
  has_image: boolean;
  has_audio: boolean;
}

export interface ReleaseRecord {
  version: string;
  timestamp_ms: number;
  note: string;
  status: 'success' | 'failed';
  artifact_paths: string[];
  duration_ms: number;
  error: string | null;
}

export interface BackendConfig {
  supabaseUrl: string;
  supabaseServiceKey: string;
  r2AccountId: string;
  r2AccessKeyId: string;
  r2SecretAccessKey: string;
  r2Bucket: string;
  r2PublicBaseUrl: string;
}

export interface CredentialsInfo {
  project_id: string;
}

/** Per image model, how many attempts succeeded and failed. */
export type ModelStats = Record<string, { success: number; fail: number }>;

export interface ConnectionTestResult {
  ok: boolean;
  message: string;
}

/**
 * A learner store found damaged or missing at a start, told until the family
 * has seen it (`learner_storage_notice_seen` with its id), over later starts too.
 */
export interface LearnerStorageNotice {
  id: string;
  /** "damaged" where the host's answer has no cause. */
  cause: 'damaged' | 'missing';
  /** When the copy put back was taken, by the clock of that moment; null when no sound copy was left. */
  restored_from_ms: number | null;
  /** The folder where the damaged files were kept aside; null when none were. */
  kept_aside_in: string | null;
}

/** A copy of the store kept from before the record under `key` changed, until it is written again. */
export interface LearnerStorageKeptCopy {
  key: string;
  /** The folder of the copies. */
  folder: string;
  /** When the copy was taken, by the clock of that moment. */
  taken_at_ms: number;
}

/** Whether the learner's saves reach the disk, and a damaged store the family has not been told of. */
export interface LearnerStorageStatus {
  saving: 'ok' | 'disk_full' | 'read_only';
  notice: LearnerStorageNotice | null;
  /** Absent from a host that keeps no copy from before a damage. */
  kept_copies?: LearnerStorageKeptCopy[];
  /** True while this run could not take its copy of a sound store; absent otherwise. */
  copy_not_taken?: boolean;
}

/** What `learner_storage_holds` found in the store file. */
export interface LearnerStorageHeld {
  /** False where the page's storage is not the data home's store (the browser transport): nothing was compared. */
  checked: boolean;
  /**
   * The keys sent whose stored state is not as sent: a text absent or
   * different, or a key sent as null (that must be absent) still there.
   */
  missing: string[];
}

/** One copy of the store and the records asked of it. */
export interface LearnerStorageRecordCopy {
  /** When the copy was taken, by the clock of that moment. */
  taken_at_ms: number;
  /** Every key asked: its text in this copy, or null where the copy lacks it. */
  records: Record<string, string | null>;
}

/** What `learner_storage_record_copies` read in the copies of the store. */
export interface LearnerStorageRecordCopies {
  /** False where the page's storage is not the data home's store (the browser transport): no copy was read. */
  checked: boolean;
  /** The copies newest first; a copy that cannot be read is left out. */
  copies: LearnerStorageRecordCopy[];
}
