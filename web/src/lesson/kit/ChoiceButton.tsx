import type { ReactNode } from 'react';

export interface ChoiceButtonProps {
  onClick: () => void;
  disabled: boolean;
  /** Border, size and type classes of the renderer. */
  className: string;
  children: ReactNode;
  label?: string;
}

/** A tappable choice; dimmed once the item is solved. */
export function ChoiceButton({ onClick, disabled, className, children, label }: ChoiceButtonProps) {
  return (
    <button
      type="button"
      aria-label={label}
      onClick={onClick}
      disabled={disabled}
      className={`flex min-h-16 items-center justify-center rounded-2xl bg-white font-bold text-[var(--color-ink)] shadow disabled:opacity-60 ${className}`}
    >
      {children}
    </button>
  );
}
