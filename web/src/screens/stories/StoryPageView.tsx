import { lessonImageUrl } from '../../content/contentUrls';
import { useGenerationSettingsStore } from '../../stores/generationSettingsStore';
import { NarrationButton } from '../../ui/NarrationButton';
import { storyAssetIdFor, type Story } from './story';
import { usePictureProbe } from './usePictureProbe';
import { themeColor } from '../../styles/themeColors';

export const PAGE_BOX_WIDTH = 320;
/** Width to height of a story page's picture, as the packs draw them. */
const PAGE_ASPECT_RATIO = '10 / 7';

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
      {/* The page's box is there before its picture arrives, so the words and
          the buttons below never move as it loads. */}
      <div
        className="flex w-full items-center justify-center"
        style={{ maxWidth: boxWidth, aspectRatio: PAGE_ASPECT_RATIO }}
      >
        {shown ? (
          <img src={url} alt="" className="h-full w-full rounded-3xl object-contain shadow" />
        ) : (
          <div
            data-testid="page-placeholder"
            className="flex h-full w-full items-center justify-center rounded-3xl text-6xl"
            style={{ background: themeColor.paper, border: '2px dashed var(--color-violet)' }}
          >
            📰
          </div>
        )}
      </div>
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
        {/* Every page's words lie in one place, the others unseen, so the words
            take the height of the longest page and the buttons below stand
            where they stood as the pages turn. */}
        <div className="grid">
          <p className="text-2xl leading-relaxed [grid-area:1/1]">{text}</p>
          {story.pages.map((other, index) =>
            index === pageIndex ? null : (
              <span
                key={index}
                aria-hidden="true"
                className="invisible text-2xl leading-relaxed [grid-area:1/1]"
              >
                {other}
              </span>
            ),
          )}
        </div>
      </div>
    </section>
  );
}
