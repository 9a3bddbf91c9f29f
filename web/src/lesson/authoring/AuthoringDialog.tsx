import type { ReactNode } from 'react';
import { useDialogFocus } from '../../ui/useDialogFocus';
import { ErrorLine } from './ErrorLine';

export interface AuthoringDialogProps {
  title: string;
  error: string | null;
  children: ReactNode;
}

/** A dimmed full-window overlay with one scrolling card; the error line sits at its foot. */
export function AuthoringDialog({ title, error, children }: AuthoringDialogProps) {
  // No close on Escape: an edit under way would be lost.
  const dialog = useDialogFocus<HTMLDivElement>();
  return (
    <div className="fixed inset-0 z-40 flex items-center justify-center bg-black/50 p-4">
      <div
        ref={dialog}
        role="dialog"
        aria-modal="true"
        aria-label={title}
        tabIndex={-1}
        className="flex max-h-full w-full max-w-2xl flex-col gap-3 overflow-y-auto rounded-3xl bg-white p-6 text-left shadow outline-none"
      >
        <h2 className="text-xl font-bold">{title}</h2>
        {children}
        <ErrorLine error={error} />
      </div>
    </div>
  );
}

export const ACTION_BUTTON =
  'min-h-10 rounded-xl bg-paper-muted px-3 font-semibold disabled:opacity-50';
