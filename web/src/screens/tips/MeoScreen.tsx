import { meoCatalogUrl } from '../../content/contentUrls';
import { CatalogFilters, useCatalogFilters } from '../../ui/CatalogFilters';
import { ScreenPage } from '../../ui/ScreenPage';
import { useCatalog } from '../../ui/useCatalog';
import { readMeoCard } from './meoCard';
import { MeoCardView } from './MeoCardView';

export interface MeoScreenProps {
  onBack: () => void;
}

/** The tips and riddles of "meo.json", filtered by grade and topic. */
export function MeoScreen({ onBack }: MeoScreenProps) {
  const cards = useCatalog(meoCatalogUrl(), readMeoCard);
  const filters = useCatalogFilters(cards);
  return (
    <ScreenPage title="💡 Mẹo học toán" onBack={onBack}>
      <CatalogFilters filters={filters} />
      {filters.shown.length === 0 ? (
        <p className="text-lg">Chưa có mẹo nào cho lựa chọn này.</p>
      ) : (
        <div
          className="grid gap-5"
          style={{ gridTemplateColumns: 'repeat(auto-fill, minmax(280px, 1fr))' }}
        >
          {filters.shown.map((card) => (
            <MeoCardView key={card.index} card={card} />
          ))}
        </div>
      )}
    </ScreenPage>
  );
}
