export interface BackButtonProps {
  onClick: () => void;
  fixed?: boolean;
  label?: string;
}

export function BackButton({ onClick, fixed = false, label = '← Quay lại' }: BackButtonProps) {
  return (
    <button
      type="button"
      onClick={onClick}
      className={`rounded-2xl bg-white px-5 font-bold shadow ${fixed ? 'fixed top-6 left-6 z-20' : 'self-start'} text-violet-deep`}
    >
      {label}
    </button>
  );
}
