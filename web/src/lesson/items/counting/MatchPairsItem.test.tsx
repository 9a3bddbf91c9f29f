import { fireEvent, screen } from '@testing-library/react';
import { advance, makeItem, renderItem, setUpItemTests } from '../../testing/lessonTestKit';
import { SYLLABLE_WRAP, wordsFit } from '../../kit/syllableWrap';
import { labelFontSize } from './MatchPairCard';
import { MatchPairsItem } from './MatchPairsItem';

vi.mock('../../../bridge');
vi.mock('../../audio');

setUpItemTests();

const pairs = [
  { image_hint: 'quả cam', number: 3 },
  { image_hint: 'quả cam', number: 5 },
];
const leftCards = () => screen.getAllByTestId('match-card');

function play(taps: [number, string][], onSolved = vi.fn()) {
  renderItem(MatchPairsItem, makeItem('match_pairs', { pairs }), onSolved);
  for (const [left, right] of taps) {
    fireEvent.click(leftCards()[left]!);
    fireEvent.click(screen.getByRole('button', { name: right }));
  }
  advance(900);
  return onSolved;
}

describe('MatchPairsItem', () => {
  it('remembers a wrong first attempt', () => {
    const onSolved = play([
      [0, '5'],
      [0, '3'],
      [1, '5'],
    ]);
    expect(onSolved).toHaveBeenCalledExactlyOnceWith(false);
  });

  it('solves with true when every match is right at once', () => {
    const onSolved = play([
      [0, '3'],
      [1, '5'],
    ]);
    expect(onSolved).toHaveBeenCalledExactlyOnceWith(true);
  });

  it('is not solved while a pair is left, and tapping a matched card does nothing', () => {
    const onSolved = play([[0, '3']]);
    expect(onSolved).not.toHaveBeenCalled();
    expect((screen.getByRole('button', { name: '3' }) as HTMLButtonElement).disabled).toBe(true);
    expect(screen.queryByText('🎉 Giỏi quá!')).toBeNull();
  });

  it('draws labels, sums, blocks and the placeholder', () => {
    const item = makeItem('match_pairs', {
      pairs: [
        { image_hint: 'x', number: 12000, label: '12.000' },
        {
          image_hint: 'x',
          number: 104,
          sum_label: '100 + 0 + 4',
          label: 'Số **một trăm linh bốn**',
        },
        { image_hint: 'x', number: 40, hundreds: 0, tens: 4, units: 0 },
        { image_hint: 'x', number: 45 },
      ],
    });
    renderItem(MatchPairsItem, item);
    expect(screen.getAllByText('12.000')).toHaveLength(2);
    expect(screen.getByRole('button', { name: '100 + 0 + 4' })).toBeTruthy();
    expect(screen.getByText('một trăm linh bốn').tagName).toBe('STRONG');
    expect(screen.getAllByTestId('ten-bar')).toHaveLength(4);
    expect(screen.queryByTestId('hundred-plate')).toBeNull();
    expect(screen.queryByTestId('unit-cube')).toBeNull();
    expect(screen.getByText('🖼️ Chưa có ảnh')).toBeTruthy();
  });

  it('wraps a number word between syllables, in type small enough for the card', () => {
    const label = 'Bốn mươi lăm nghìn sáu trăm bảy mươi tám';
    renderItem(
      MatchPairsItem,
      makeItem('match_pairs', { pairs: [{ image_hint: 'x', number: 45678, label }] }),
    );
    const box = screen.getByText(label).parentElement!;
    expect(box.className).toContain(SYLLABLE_WRAP);
    expect(box.className).not.toContain('break-all');
    const size = parseFloat(box.style.fontSize);
    expect(size).toBeLessThanOrEqual(labelFontSize(128, label.length));
    expect(wordsFit(label, size, { width: 128, height: 128, lineHeight: 1.25 })).toBe(true);
  });

  it('matches a written sum with the card of its number', () => {
    const onSolved = vi.fn();
    const item = makeItem('match_pairs', {
      pairs: [
        { image_hint: 'x', number: 104, sum_label: '100 + 0 + 4', label: '4' },
        { image_hint: 'x', number: 7, label: '7' },
      ],
    });
    renderItem(MatchPairsItem, item, onSolved);
    fireEvent.click(screen.getByRole('button', { name: '100 + 0 + 4' }));
    fireEvent.click(screen.getByRole('button', { name: '4' }));
    fireEvent.click(screen.getAllByRole('button', { name: '7' })[0]!);
    fireEvent.click(screen.getAllByRole('button', { name: '7' })[1]!);
    advance(900);
    expect(onSolved).toHaveBeenCalledWith(true);
  });
});
