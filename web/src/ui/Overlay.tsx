import type { ReactNode } from 'react';
import { useDialogFocus } from './useDialogFocus';

export interface OverlayProps {
  label: string;
  /** Closes the overlay from its backdrop or Escape; without it only its buttons close it. */
  onClose?: () => void;
  z: string;
  /** A wider card, for a longer text. */
  wide?: boolean;
  /** What it holds straight on the dimmed window, with no card around it. */
  bare?: boolean;
  children: ReactNode;
}

const cardOf = (wide: boolean) =>
  `${wide ? 'max-w-xl' : 'max-w-md'} rounded-3xl bg-white p-8 text-center shadow`;

/** A full-window dimmed overlay holding one white card (or, `bare`, its content alone). */
export function Overlay({ label, onClose, z, wide = false, bare = false, children }: OverlayProps) {
  const dialog = useDialogFocus<HTMLDivElement>(onClose);
  return (
    <div
      className={`fixed inset-0 ${z} flex items-center justify-center bg-black/50 p-4`}
      onClick={onClose}
      data-testid={`overlay-${label}`}
    >
      <div
        ref={dialog}
        role="dialog"
        aria-modal="true"
        aria-label={label}
        tabIndex={-1}
        className={`flex flex-col items-center gap-4 outline-none ${bare ? '' : cardOf(wide)}`}
        onClick={(e) => e.stopPropagation()}
      >
        {children}
      </div>
    </div>
  );
}
