export const EMOJI_COUNT_CAP = 300;

export interface EmojiCountProps {
  count: number;
  emoji?: string;
}

/** Up to EMOJI_COUNT_CAP copies of one glyph, in wrapping rows. */
export function EmojiCount({ count, emoji = '🍊' }: EmojiCountProps) {
  const n = Math.max(0, Math.min(EMOJI_COUNT_CAP, Math.floor(count)));
  return (
    <div className="flex max-w-[13rem] flex-wrap justify-center gap-1.5" data-testid="emoji-count">
      {Array.from({ length: n }, (_, i) => (
        <span key={i} className="text-[1.875rem] leading-none">
          {emoji}
        </span>
      ))}
    </div>
  );
}
