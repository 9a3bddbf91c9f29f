import type { ReactNode } from 'react';
import type { AnswerValue } from '../types';

export interface ChoiceButtonProps {
  onClick: () => void;
  disabled: boolean;
  /** Border, size and type classes of the renderer. */
  className: string;
  children: ReactNode;
  label?: string;
  /** The option as the document writes it, for choices shown only as a picture. */
  value?: AnswerValue;
}

/** A tappable choice; dimmed once the item is solved. */
export function ChoiceButton({
  onClick,
  disabled,
  className,
  children,
  label,
  value,
}: ChoiceButtonProps) {
  return (
    <button
      type="button"
      aria-label={label}
      data-value={value === undefined ? undefined : String(value)}
      onClick={onClick}
      disabled={disabled}
      className={`flex min-h-16 items-center justify-center rounded-2xl bg-white font-bold text-ink shadow disabled:opacity-60 ${className}`}
    >
      {children}
    </button>
  );
}
