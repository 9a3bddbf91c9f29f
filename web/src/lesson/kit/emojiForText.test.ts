// @vitest-environment node
import { emojiForText } from './emojiForText';

describe('emojiForText', () => {
  it.each([
    ['3 quả táo', '🍎'],
    ['quả bóng bay', '🎈'],
    ['quả bóng', '⚽'],
    ['xe buýt', '🚌'],
    ['chiếc xe', '🚗'],
    ['Con Mèo', '🐱'],
    ['🐢', '🐢'],
    ['táo,', '🔵'],
    ['', '🔵'],
    [null, '🔵'],
    ['cái bàn', '🔵'],
  ])('%j gives %s', (text, expected) => {
    expect(emojiForText(text)).toBe(expected);
  });

  it('uses the given fallback', () => {
    expect(emojiForText('cái bàn', '⚪')).toBe('⚪');
  });
});
