import { ScreenPage } from '../../ui/ScreenPage';

export interface PlaceholderLink {
  label: string;
  onClick: () => void;
}

export interface PlaceholderScreenProps {
  title: string;
  onBack: () => void;
  links?: readonly PlaceholderLink[];
}

/** Stands in for a screen that is not built yet. */
export function PlaceholderScreen({ title, onBack, links = [] }: PlaceholderScreenProps) {
  return (
    <ScreenPage title={title} onBack={onBack}>
      <p className="text-xl">Sắp có</p>
      {links.map((link) => (
        <button
          key={link.label}
          type="button"
          onClick={link.onClick}
          className="self-start rounded-2xl bg-white px-5 font-bold shadow"
        >
          {link.label}
        </button>
      ))}
    </ScreenPage>
  );
}
