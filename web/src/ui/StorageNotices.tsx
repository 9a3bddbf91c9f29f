// What home tells the parent about the learner's stored data, one notice at a
// time over the screen (home opens scrolled down to the next lesson, so a
// notice in its flow would go unseen): a store the host found damaged or
// missing at a start, then records the page could not read (their text is
// kept aside). Each is told at every start until the parent taps "Đã hiểu".
import { useStore } from 'zustand';
import { learnerStorageNoticeSeen } from '../bridge/commands';
import { systemClock, type Clock } from '../lib/clock';
import { useProfileStore } from '../stores/profileStore';
import { useStorageStatusStore, useUnseenNotice } from '../stores/storageStatusStore';
import { browserStoreDeps } from '../stores/storeDeps';
import { unreadableNotice } from '../stores/unreadableNotice';
import { Overlay } from './Overlay';
import { storeNoticeText, unreadableNoticeText, type StoreNoticeText } from './storageNoticeTexts';

export const STORAGE_NOTICE_LABEL = 'Thông báo về dữ liệu học tập của bé';

/** The keys of the records to tell of, as one text so that an equal list is no change. */
function useUnreadableRecords(): string[] {
  // A record seen here changes what is told as much as the watch does.
  useStore(unreadableNotice.seenHere);
  const told = useStore(browserStoreDeps.watch, () => unreadableNotice.recordsToTell().join('\n'));
  return told === '' ? [] : told.split('\n');
}

function useShownNotice(clock: Clock) {
  const notice = useUnseenNotice();
  const markSeen = useStorageStatusStore((s) => s.markNoticeSeen);
  const unreadable = useUnreadableRecords();
  const keptCopies = useStorageStatusStore((s) => s.keptCopies);
  const profiles = useProfileStore((s) => s.profiles);
  if (notice !== null) {
    const seen = () => {
      markSeen(notice.id);
      // Unheard, the host tells it again at the next start: nothing is lost.
      learnerStorageNoticeSeen({ id: notice.id }).catch(() => undefined);
    };
    return { id: notice.id, text: storeNoticeText(notice, clock.now()), seen };
  }
  if (unreadable.length === 0) return null;
  const nameOf = (id: string) => profiles.find((p) => p.id === id)?.name;
  const text = unreadableNoticeText(unreadable, nameOf, keptCopies);
  return { id: 'unreadable', text, seen: unreadableNotice.acknowledge };
}

function Folder({ path }: { path: string }) {
  return (
    <code className="my-2 block rounded-xl bg-paper-muted px-3 py-1 text-sm break-all select-text">
      {path}
    </code>
  );
}

/**
 * The lead, the folder and the tail as one paragraph; a list splits them,
 * the folder then following it between the text after the list and the tail.
 */
function NoticeBody({ text }: { text: StoreNoticeText }) {
  const listed = text.items.length > 0;
  const folder = text.folder !== null && <Folder path={text.folder} />;
  return (
    <div className="flex flex-col gap-2">
      <p>
        {text.lead}
        {!listed && folder}
        {!listed && text.tail}
      </p>
      {listed && (
        <ul className="list-disc pl-6 text-left font-bold">
          {text.items.map((item) => (
            <li key={item}>{item}</li>
          ))}
        </ul>
      )}
      {listed && (text.afterItems !== undefined || folder || text.tail !== null) && (
        <p>
          {text.afterItems}
          {folder}
          {text.tail}
        </p>
      )}
    </div>
  );
}

export function StorageNotices({ clock = systemClock }: { clock?: Clock }) {
  const shown = useShownNotice(clock);
  if (shown === null) return null;
  return (
    // Each notice its own dialog, so the next one takes the focus again.
    <Overlay key={shown.id} label={STORAGE_NOTICE_LABEL} z="z-60" wide>
      <span className="text-5xl">🛟</span>
      {/* A long list scrolls in a short window; the button stays in view. */}
      <div className="max-h-[calc(100svh-16rem)] overflow-y-auto">
        <NoticeBody text={shown.text} />
      </div>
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
