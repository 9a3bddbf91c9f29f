import { useState } from 'react';
import { storiesCatalogUrl } from '../../content/contentUrls';
import { CatalogFilters, useCatalogFilters } from '../../ui/CatalogFilters';
import { ScreenPage } from '../../ui/ScreenPage';
import { useCatalog } from '../../ui/useCatalog';
import { readStory, type Story } from './story';
import { StoryCard } from './StoryCard';
import { StoryReader } from './StoryReader';

export interface StoriesScreenProps {
  onBack: () => void;
}

/** The stories of "stories.json"; an open story is read in place of the list. */
export function StoriesScreen({ onBack }: StoriesScreenProps) {
  const stories = useCatalog(storiesCatalogUrl(), readStory);
  const filters = useCatalogFilters(stories);
  const [open, setOpen] = useState<Story | null>(null);
  if (open) return <StoryReader story={open} onDone={() => setOpen(null)} />;
  return (
    <ScreenPage title="📚 Câu chuyện toán học" onBack={onBack}>
      <CatalogFilters filters={filters} />
      {filters.shown.length === 0 ? (
        <p className="text-lg">Chưa có bài viết nào cho lựa chọn này.</p>
      ) : (
        <div
          className="grid gap-5"
          style={{ gridTemplateColumns: 'repeat(auto-fill, minmax(240px, 1fr))' }}
        >
          {filters.shown.map((story) => (
            <StoryCard key={story.index} story={story} onOpen={() => setOpen(story)} />
          ))}
        </div>
      )}
    </ScreenPage>
  );
}
