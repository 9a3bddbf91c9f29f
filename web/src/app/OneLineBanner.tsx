// A storage banner kept to one line, and its whole text once opened.
import type { ReactNode, Ref } from 'react';
import { useDialogFocus } from '../ui/useDialogFocus';
import { BANNER_PART } from './useBannerDismissal';

export interface OneLineBannerProps {
  tone: string;
  open: boolean;
  /** The opened text's id, while it is open. */
  textId: string;
  onOpen: (open: boolean) => void;
  opener: Ref<HTMLButtonElement>;
  children: ReactNode;
}

/**
 * One line of the banner, a button that opens its whole text and closes it
 * again. The line holds the whole text, cut short, so the alert announces all
 * of it.
 */
export function OneLineBanner({
  tone,
  open,
  textId,
  onOpen,
  opener,
  children,
}: OneLineBannerProps) {
  return (
    <div role="alert" className="shrink-0" {...{ [BANNER_PART]: '' }}>
      <button
        ref={opener}
        type="button"
        aria-expanded={open}
        aria-controls={open ? textId : undefined}
        onClick={() => onOpen(!open)}
        className={`flex h-11 min-h-11 w-full items-center gap-3 px-6 text-left text-white shadow focus-visible:outline-3 focus-visible:-outline-offset-4 focus-visible:outline-white ${tone}`}
      >
        <span className="min-w-0 flex-1 truncate">{children}</span>
        <svg
          aria-hidden="true"
          viewBox="0 0 16 16"
          className={`size-4 shrink-0 ${open ? 'rotate-180' : ''}`}
        >
          <path d="M3 6l5 5 5-5" fill="none" stroke="currentColor" strokeWidth="2.5" />
        </svg>
      </button>
    </div>
  );
}

export interface OpenedBannerTextProps {
  id: string;
  /** The dialog's name, for what its text says. */
  label: string;
  tone: string;
  onClose: () => void;
  children: ReactNode;
}

/**
 * A banner's whole text, over the top of the screen below, with its own way to
 * close. It takes the focus, so a screen reader reads it, and gives it back to
 * its line however it closes (a press outside is the banners' own). Each
 * banner's text is one dialog of its own: opened from the other line, it
 * takes the focus again and gives it back to that line.
 *
 * While it is open the screen below takes no key and no press, but the
 * banners' lines stay in reach, in its Tab round: they lie above it, not under
 * it, and they are what opens, switches and closes it (a press on one was
 * always the banners' own). So it is not marked aria-modal, which would hide
 * them from a screen reader.
 */
export function OpenedBannerText(props: OpenedBannerTextProps) {
  return <BannerTextDialog key={props.id} {...props} />;
}

function BannerTextDialog({ id, label, tone, onClose, children }: OpenedBannerTextProps) {
  const dialog = useDialogFocus<HTMLDivElement>(onClose, { keeps: `[${BANNER_PART}]` });
  const wordsId = `${id}-words`;
  return (
    <div
      ref={dialog}
      id={id}
      role="dialog"
      aria-label={label}
      aria-describedby={wordsId}
      tabIndex={-1}
      {...{ [BANNER_PART]: '' }}
      className={`absolute inset-x-0 top-2 flex max-h-[50svh] items-start gap-4 overflow-y-auto rounded-2xl px-6 py-4 text-white shadow-lg focus-visible:outline-3 focus-visible:-outline-offset-4 focus-visible:outline-white ${tone}`}
    >
      <p id={wordsId} className="m-0 min-w-0 flex-1">
        {children}
      </p>
      <button
        type="button"
        onClick={onClose}
        className="min-h-11 shrink-0 rounded-xl border-2 border-white px-5 font-bold focus-visible:outline-3 focus-visible:outline-offset-2 focus-visible:outline-white"
      >
        Đóng
      </button>
    </div>
  );
}
