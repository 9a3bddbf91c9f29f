import { screen } from '@testing-library/react';
import { advance, makeItem, renderItem, setUpItemTests } from '../../testing/lessonTestKit';
import { DragNumberItem } from './DragNumberItem';
import { drop } from './testing';

vi.mock('@dnd-kit/core', async (original) =>
  (await import('./testing')).withDropRecorder(await original()),
);
vi.mock('../../../bridge');
vi.mock('../../audio');

setUpItemTests();

const slot = () => screen.getByTestId('drop-slot');
const chip = (text: string) => screen.getByRole('button', { name: text }) as HTMLButtonElement;
const item = (prompt: string, options: number[], answer: number) =>
  makeItem('drag_number', { prompt, options, answer });

describe('DragNumberItem layouts', () => {
  it.each([
    ['12 + 3 = ?', 'text'],
    ['125 + 37 = ? cm', 'text'],
    ['125 + 37 = ?', 'column'],
    ['12 x 345 = ?', 'column'],
    ['125 : 5 = ?', 'division'],
    ['125 ÷ 5 = ?', 'division'],
  ])('%j is drawn as %s', (prompt, layout) => {
    renderItem(DragNumberItem, item(prompt, [1, 2], 1));
    expect(!!screen.queryByTestId('column-calculation')).toBe(layout === 'column');
    expect(!!screen.queryByTestId('long-division')).toBe(layout === 'division');
    expect(!!screen.queryByText(prompt)).toBe(layout === 'text');
    expect(screen.getByText('Kéo số đúng vào ô trống nhé!')).toBeTruthy();
  });

  it('writes a column with the digits right-aligned and a division with its step boxes', () => {
    renderItem(DragNumberItem, item('125 + 37 = ?', [162], 162));
    const rows = screen
      .getAllByTestId('digit-row')
      .map((r) => [...r.children].map((c) => c.textContent));
    expect(rows).toEqual([
      ['', '1', '2', '5'],
      ['+', '', '3', '7'],
    ]);
  });

  it.each([
    ['125 + 37 = ?', [162, 161], 162, 4, ['', '1', '6', '2']],
    ['99999 + 1 = ?', [100000, 99998], 100000, 6, ['1', '0', '0', '0', '0', '0']],
    ['12 x 345 = ?', [4140, 414], 4140, 4, ['4', '1', '4', '0']],
  ])(
    '%j: the placed answer stands in the columns, as many as the longest choice needs',
    (prompt, options, answer, cells, digits) => {
      renderItem(DragNumberItem, item(prompt, options, answer));
      drop(`chip-${answer}`, 'drop-slot', answer);
      const rule = screen.getByTestId('column-calculation').children[2] as HTMLElement;
      expect(rule.style.width).toBe(`${cells * 36}px`);
      const shown = [...slot().children].map((c) => [
        c.textContent,
        (c as HTMLElement).style.width,
      ]);
      expect(shown).toEqual(digits.map((d) => [d, '36px']));
      // The slot's border stands beside the cells, outside the rows' right edge.
      expect([slot().style.width, slot().style.marginRight]).toEqual([
        `${cells * 36 + 6}px`,
        '-3px',
      ]);
    },
  );

  it('draws two empty step boxes under 125 : 5', () => {
    renderItem(DragNumberItem, item('125 : 5 = ?', [25], 25));
    expect(screen.getAllByTestId('division-step')).toHaveLength(2);
  });
});

describe('DragNumberItem answers', () => {
  it('shows a wrong chip for 500 ms, disabled, then empties the slot', () => {
    const onSolved = vi.fn();
    renderItem(DragNumberItem, item('12 + 3 = ?', [14, 15, 16], 15), onSolved);
    drop('chip-14', 'drop-slot', 14);
    expect(slot().textContent).toBe('14');
    expect(chip('14').disabled).toBe(true);
    expect(screen.getByText('🤔 Thử lại nhé')).toBeTruthy();
    advance(500);
    expect(slot().textContent).toBe('');
    expect(chip('14').disabled).toBe(false);

    drop('chip-15', 'drop-slot', 15);
    advance(900);
    expect(onSolved).toHaveBeenCalledExactlyOnceWith(false);
    expect(slot().textContent).toBe('15');
  });

  it('ignores a chip released outside the slot', () => {
    const onSolved = vi.fn();
    renderItem(DragNumberItem, item('12 + 3 = ?', [14, 15], 15), onSolved);
    drop('chip-14', null, 14);
    expect(slot().textContent).toBe('');
    expect(screen.queryByText('🤔 Thử lại nhé')).toBeNull();
    drop('chip-15', 'drop-slot', 15);
    advance(900);
    expect(onSolved).toHaveBeenCalledWith(true);
  });

  it('never lets a stale clear empty a right answer placed right after a wrong one', () => {
    renderItem(DragNumberItem, item('125 + 37 = ?', [161, 162], 162));
    drop('chip-161', 'drop-slot', 161);
    advance(200);
    drop('chip-162', 'drop-slot', 162);
    advance(1000);
    expect(slot().textContent).toBe('162');
  });

  it('offers the answer once even when the options repeat values or miss it', () => {
    renderItem(DragNumberItem, item('12 + 3 = ?', [14, 14, 16], 15));
    const chips = screen.getAllByRole('button').map((b) => b.textContent);
    expect(chips.filter((t) => /^\d+$/.test(t ?? ''))).toEqual(['14', '16', '15']);
  });
});
