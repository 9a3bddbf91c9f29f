// What the first screen (the profile picker of a family, else home) tells the
// parent about the learner's stored data, before a child is picked, one
// notice at a time over the screen (home opens scrolled down to the next
// lesson, so a notice in its flow would go unseen): a store the host found
// damaged or missing at a start, then records the page could not read whole
// (every child's), what came back first. Each is told at every start until
// the parent taps "Đã hiểu", on whichever of those screens shows then.
import type { ReactNode } from 'react';
import { useStore } from 'zustand';
import { learnerStorageNoticeSeen } from '../bridge/commands';
import { systemClock, type Clock } from '../lib/clock';
import { useProfileStore } from '../stores/profileStore';
import { useStorageStatusStore, useUnseenNotice } from '../stores/keeping/storageStatusStore';
import { browserStoreDeps } from '../stores/keeping/storeDeps';
import { unreadableNotice, type RecordFinding } from '../stores/keeping/unreadableNotice';
import { Overlay } from './Overlay';
import { recordNoticeText, type RecordNoticeText, type WhereFull } from './recordNoticeText';
import { storeNoticeText, type StoreNoticeText } from './storageNoticeTexts';

export const STORAGE_NOTICE_LABEL = 'Thông báo về dữ liệu học tập của bé';

/** The records to tell of, through one text so that an equal list is no change. */
function useUnreadableRecords(): RecordFinding[] {
  // A record seen here changes what is told as much as the watch does.
  useStore(unreadableNotice.seenHere);
  const told = useStore(browserStoreDeps.watch, () =>
    JSON.stringify(unreadableNotice.findingsToTell()),
  );
  return JSON.parse(told) as RecordFinding[];
}

/**
 * What lacks room for a text storage refused: the disk while the host says
 * it is full, else the page's own storage (the host's first answer tells
 * whether the disk has room).
 */
function useWhereFull(): WhereFull {
  const saving = useStorageStatusStore((s) => s.saving);
  const known = useStorageStatusStore((s) => s.savingKnown);
  if (saving === 'disk_full') return 'disk';
  return known && saving === 'ok' ? 'appStorageDiskFree' : 'appStorage';
}

function useShownNotice(clock: Clock): { id: string; body: ReactNode; seen: () => void } | null {
  const notice = useUnseenNotice();
  const markSeen = useStorageStatusStore((s) => s.markNoticeSeen);
  const unreadable = useUnreadableRecords();
  const profiles = useProfileStore((s) => s.profiles);
  const where = useWhereFull();
  if (notice !== null) {
    const seen = () => {
      markSeen(notice.id);
      // Unheard, the host tells it again at the next start: nothing is lost.
      learnerStorageNoticeSeen({ id: notice.id }).catch(() => undefined);
    };
    return {
      id: notice.id,
      body: <StoreNotice text={storeNoticeText(notice, clock.now())} />,
      seen,
    };
  }
  if (unreadable.length === 0) return null;
  const nameOf = (id: string) => profiles.find((p) => p.id === id)?.name;
  const body = <RecordNotice text={recordNoticeText(unreadable, nameOf, clock.now(), where)} />;
  return { id: 'unreadable', body, seen: unreadableNotice.acknowledge };
}

/** The lead, the folder set apart, and the tail, as one paragraph. */
function StoreNotice({ text }: { text: StoreNoticeText }) {
  return (
    <p>
      {text.lead}
      {text.folder !== null && (
        <code className="my-2 block rounded-xl bg-paper-muted px-3 py-1 text-sm break-all select-text">
          {text.folder}
        </code>
      )}
      {text.tail}
    </p>
  );
}

/** The lead in bold, then each outcome's sentence, or its opening, list and closing. */
function RecordNotice({ text }: { text: RecordNoticeText }) {
  return (
    <div className="flex flex-col gap-2 text-left">
      <p className="font-bold">{text.lead}</p>
      {text.sections.map(({ opening, items, closing }) => (
        <div key={opening} className="flex flex-col gap-1">
          <p>{opening}</p>
          {items.length > 0 && (
            <ul className="list-disc pl-6">
              {items.map((item, place) => (
                // Two children of no known name read alike.
                <li key={place}>{item}</li>
              ))}
            </ul>
          )}
          {closing !== null && <p>{closing}</p>}
        </div>
      ))}
    </div>
  );
}

/**
 * Whether a notice shows over the screen: what would open over it waits, so
 * the focus, and a press of Return, stay with the notice.
 */
export function useStorageNoticeShown(): boolean {
  const hostNotice = useUnseenNotice();
  const unreadable = useUnreadableRecords();
  return hostNotice !== null || unreadable.length > 0;
}

export function StorageNotices({ clock = systemClock }: { clock?: Clock }) {
  const shown = useShownNotice(clock);
  if (shown === null) return null;
  return (
    // Each notice its own dialog, so the next one takes the focus again.
    <Overlay key={shown.id} label={STORAGE_NOTICE_LABEL} z="z-60" wide>
      <span className="text-5xl">🛟</span>
      {/* A long list scrolls in a short window; the button stays in view. */}
      <div className="max-h-[calc(100svh-16rem)] overflow-y-auto">{shown.body}</div>
      <button
        data-autofocus
        type="button"
        onClick={shown.seen}
        className="rounded-2xl bg-violet-deep px-8 font-bold text-white shadow"
      >
        Đã hiểu
      </button>
    </Overlay>
  );
}
