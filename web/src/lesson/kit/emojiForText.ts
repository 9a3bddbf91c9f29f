// The picture of a counted thing, found from the word that names it.

export const WORD_EMOJI: ReadonlyArray<readonly [word: string, emoji: string]> = [
  ['táo', '🍎'],
  ['cam', '🍊'],
  ['dâu', '🍓'],
  ['chuối', '🍌'],
  ['nho', '🍇'],
  ['dưa', '🍉'],
  ['cá', '🐟'],
  ['vịt', '🦆'],
  ['thỏ', '🐰'],
  ['chó', '🐶'],
  ['mèo', '🐱'],
  ['gà', '🐔'],
  ['ong', '🐝'],
  ['bướm', '🦋'],
  ['chim', '🐦'],
  ['bọ rùa', '🐞'],
  ['bóng bay', '🎈'],
  ['bóng', '⚽'],
  ['sao', '⭐'],
  ['hoa', '🌸'],
  ['bút', '✏️'],
  ['bánh', '🍰'],
  ['kẹo', '🍬'],
  ['quyển', '📕'],
  ['sách', '📕'],
  ['xe buýt', '🚌'],
  ['xe', '🚗'],
  ['thước', '📏'],
  ['dây', '🧵'],
  ['chổi', '🧹'],
  ['tre', '🎋'],
  ['thang', '🪜'],
  ['gỗ', '🪵'],
  ['lá', '🍃'],
  ['thìa', '🥄'],
  ['ruy băng', '🎀'],
  ['ghim giấy', '📎'],
  ['gang tay', '✋'],
  ['bước chân', '👣'],
  ['que tính', '🥢'],
  ['vở', '📓'],
];

export const DEFAULT_FALLBACK_EMOJI = '🔵';

/** Only spaces separate words: a word with punctuation attached does not match. */
export function containsWord(text: string, word: string): boolean {
  return ` ${text} `.includes(` ${word} `);
}

export function emojiForText(
  text: string | null | undefined,
  fallback = DEFAULT_FALLBACK_EMOJI,
): string {
  if (!text) return fallback;
  const trimmed = text.trim();
  if (trimmed.length <= 4 && /\p{Extended_Pictographic}/u.test(trimmed)) return trimmed;
  const lower = trimmed.toLowerCase();
  return WORD_EMOJI.find(([word]) => containsWord(lower, word))?.[1] ?? fallback;
}
