import { lessonImageUrl } from '../../content/contentUrls';
import { storyAssetIdFor, type Story } from './story';
import { usePictureProbe } from './usePictureProbe';
import { themeColor } from '../../styles/themeColors';

/** The first page's picture, or "📰" on paper while it is unknown or missing. */
export function StoryCover({ story }: { story: Story }) {
  const url = lessonImageUrl(storyAssetIdFor(story.id), 0, 0);
  const shown = usePictureProbe(url);
  return shown ? (
    <img src={url} alt="" className="h-40 w-full rounded-2xl object-cover" />
  ) : (
    <div
      className="flex h-40 w-full items-center justify-center rounded-2xl text-5xl"
      style={{ background: themeColor.paper }}
    >
      📰
    </div>
  );
}
