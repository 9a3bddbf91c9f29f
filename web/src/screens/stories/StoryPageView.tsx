import { lessonImageUrl } from '../../content/contentUrls';
import { useGenerationSettingsStore } from '../../stores/generationSettingsStore';
import { NarrationButton } from '../../ui/NarrationButton';
import { storyAssetIdFor, type Story } from './story';
import { usePictureProbe } from './usePictureProbe';
import { themeColor } from '../../styles/themeColors';

export const PAGE_BOX_WIDTH = 320;

export interface StoryPageViewProps {
  story: Story;
  pageIndex: number;
  onEnded: () => void;
  rate: number;
}

/** One page: its picture (or a placeholder), read aloud, and its text. */
export function StoryPageView({ story, pageIndex, onEnded, rate }: StoryPageViewProps) {
  const assetId = storyAssetIdFor(story.id);
  const url = lessonImageUrl(assetId, pageIndex, 0);
  const shown = usePictureProbe(url);
  const boxWidth = PAGE_BOX_WIDTH * useGenerationSettingsStore((s) => s.imageDisplayScale);
  const text = story.pages[pageIndex] ?? '';
  return (
    <section className="flex flex-col items-center gap-6">
      {shown ? (
        <img
          src={url}
          alt=""
          className="w-full rounded-3xl shadow"
          style={{ maxWidth: boxWidth }}
        />
      ) : (
        <div
          data-testid="page-placeholder"
          className="flex max-w-full items-center justify-center rounded-3xl text-6xl"
          style={{
            width: boxWidth,
            height: 0.7 * boxWidth,
            background: themeColor.paper,
            border: '2px dashed var(--color-violet)',
          }}
        >
          📰
        </div>
      )}
      <div className="flex max-w-2xl items-start gap-4">
        <NarrationButton
          text={text}
          lessonId={assetId}
          stepIndex={pageIndex}
          itemIndex={0}
          autoplay
          rate={rate}
          onEnded={onEnded}
        />
        <p className="text-2xl leading-relaxed">{text}</p>
      </div>
    </section>
  );
}
