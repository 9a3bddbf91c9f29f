import { useEffect, useState } from 'react';
import { lessonImageUrl } from '../content/contentUrls';
import { keepDigitGroups } from '../lib/digitGroups';
import { useGenerationSettingsStore } from '../stores/generationSettingsStore';
import { NarrationButton } from '../ui/NarrationButton';
import { MarkdownLite } from './MarkdownLite';
import type { LessonStep } from './types';

export const EXPLORE_IMAGE_WIDTH = 256;

export interface ExploreStepProps {
  step: LessonStep;
  lessonId: string;
  stepIndex: number;
  onContinue: () => void;
}

/** Whether the picture at `url` exists; absent until a HEAD request says so. */
function usePictureExists(url: string): boolean {
  const [found, setFound] = useState<string | null>(null);
  useEffect(() => {
    let current = true;
    fetch(url, { method: 'HEAD' }).then(
      (response) => {
        if (current && response.ok) setFound(url);
      },
      () => undefined,
    );
    return () => {
      current = false;
    };
  }, [url]);
  return found === url;
}

/** The explanation of an explore step, read aloud, with its picture. */
export function ExploreStep({ step, lessonId, stepIndex, onContinue }: ExploreStepProps) {
  const url = lessonImageUrl(lessonId, stepIndex, 0);
  const hasPicture = usePictureExists(url);
  const width = EXPLORE_IMAGE_WIDTH * useGenerationSettingsStore((s) => s.imageDisplayScale);
  const content = step.noi_dung;
  if (!content) throw new Error(`Bước khám phá ${stepIndex} không có "noi_dung".`);

  // On a short screen the picture gives up its height first (down to 6 rem),
  // then the text scrolls in its own box, leaving 13 rem for the picture, the
  // button and the two gaps: the way forward stays in view.
  return (
    <section className="flex h-full flex-col items-center justify-center-safe gap-6">
      <div className="flex max-h-[calc(100%-13rem)] shrink-0 items-start gap-3 overflow-y-auto">
        <NarrationButton
          text={content.audio}
          lessonId={lessonId}
          stepIndex={stepIndex}
          itemIndex={0}
          autoplay
        />
        <MarkdownLite text={content.giai_thich} />
      </div>
      {/* The picture's box stands before the picture is found and drawn, so the
          button below never moves as it arrives. The pictures are made square;
          one of another shape keeps its own within the box. */}
      <div
        data-testid="explore-picture-box"
        className="flex min-h-24 max-w-full items-center justify-center"
        style={{ width, height: width }}
      >
        {hasPicture ? (
          <img
            src={url}
            alt={content.visual}
            className="max-h-full max-w-full rounded-3xl shadow-lg"
          />
        ) : (
          <div
            data-testid="explore-placeholder"
            className="flex max-h-full items-center justify-center overflow-hidden rounded-2xl border-2 border-dashed border-violet bg-paper p-3 text-center text-sm opacity-70"
            style={{ width, height: 0.625 * width }}
          >
            {keepDigitGroups(content.visual)}
          </div>
        )}
      </div>
      <button
        type="button"
        onClick={onContinue}
        className="min-h-16 shrink-0 rounded-2xl bg-mint-deep px-8 text-xl font-bold text-white"
      >
        Tiếp tục →
      </button>
    </section>
  );
}
