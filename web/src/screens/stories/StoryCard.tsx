import type { Story } from './story';
import { StoryCover } from './StoryCover';
import { themeColor, themeDeepColor } from '../../styles/themeColors';

export interface StoryCardProps {
  story: Story;
  onOpen: () => void;
}

export function StoryCard({ story, onOpen }: StoryCardProps) {
  return (
    <button
      type="button"
      onClick={onOpen}
      className="flex flex-col gap-3 rounded-3xl bg-white p-4 text-left shadow transition active:scale-95"
    >
      <StoryCover story={story} />
      {story.chu_de !== '' && (
        <span
          className="self-start rounded-full px-3 py-1 text-sm font-bold text-white"
          style={{ background: themeDeepColor.sky }}
        >
          {story.chu_de}
        </span>
      )}
      <span className="text-xl font-bold" style={{ color: themeColor.violet }}>
        {story.title}
      </span>
      <span className="text-sm opacity-70">{`${story.pages.length} trang`}</span>
    </button>
  );
}
