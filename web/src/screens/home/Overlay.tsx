import type { ReactNode } from 'react';

export interface OverlayProps {
  label: string;
  onBackdrop?: () => void;
  z: string;
  children: ReactNode;
}

/** A full-window dimmed overlay holding one white card. */
export function Overlay({ label, onBackdrop, z, children }: OverlayProps) {
  return (
    <div
      className={`fixed inset-0 ${z} flex items-center justify-center bg-black/50 p-4`}
      onClick={onBackdrop}
      data-testid={`overlay-${label}`}
    >
      <div
        role="dialog"
        aria-label={label}
        className="flex max-w-md flex-col items-center gap-4 rounded-3xl bg-white p-8 text-center shadow"
        onClick={(e) => e.stopPropagation()}
      >
        {children}
      </div>
    </div>
  );
}
