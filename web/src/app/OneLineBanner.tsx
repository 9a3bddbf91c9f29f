// A storage banner kept to one line, and its whole text once opened.
import type { ReactNode, Ref } from 'react';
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
  tone: string;
  onClose: () => void;
  children: ReactNode;
}

/** A banner's whole text, over the top of the screen below, with its own way to close. */
export function OpenedBannerText({ id, tone, onClose, children }: OpenedBannerTextProps) {
  return (
    <div
      id={id}
      {...{ [BANNER_PART]: '' }}
      className={`absolute inset-x-0 top-2 flex max-h-[50svh] items-start gap-4 overflow-y-auto rounded-2xl px-6 py-4 text-white shadow-lg ${tone}`}
    >
      <p className="m-0 min-w-0 flex-1">{children}</p>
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
