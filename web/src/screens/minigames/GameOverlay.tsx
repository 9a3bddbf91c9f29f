import type { ReactNode } from 'react';
import { useDialogFocus } from '../../ui/useDialogFocus';

export interface GameOverlayProps {
  /** The dialog's accessible name. */
  label: string;
  /** The backdrop over the whole screen. */
  backdrop: string;
  children: ReactNode;
}

/** A white card in the middle of the screen over a dimmed backdrop. */
export function GameOverlay({ label, backdrop, children }: GameOverlayProps) {
  const dialog = useDialogFocus<HTMLDivElement>();
  return (
    <div
      className="fixed inset-0 z-30 flex items-center justify-center p-6"
      style={{ background: backdrop }}
    >
      <div
        ref={dialog}
        role="dialog"
        aria-modal="true"
        aria-label={label}
        tabIndex={-1}
        className="flex w-full max-w-md flex-col items-center gap-4 rounded-3xl bg-white p-8 text-center shadow-xl outline-none"
      >
        {children}
      </div>
    </div>
  );
}
