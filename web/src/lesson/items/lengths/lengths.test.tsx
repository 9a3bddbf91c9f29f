import { screen } from '@testing-library/react';
import { choiceValues, expectWrongThenRight } from '../../testing/choiceTests';
import { makeItem, renderItem, setUpItemTests } from '../../testing/lessonTestKit';
import { DoDoDaiItem } from './DoDoDaiItem';
import { colourForLabel, lengthBarWidths } from './lengthColours';
import { RodDrawing } from './RodDrawing';
import { ROD_STYLES, rodBody, rodGradientId } from './rodStyles';
import { SoSanhDoDaiItem } from './SoSanhDoDaiItem';
import { UnitIcon } from './UnitIcon';

vi.mock('../../../bridge');
vi.mock('../../audio');

setUpItemTests();

describe('length geometry', () => {
  it.each([
    [9, 5, [220, 140]],
    [5, 9, [140, 220]],
    [4, 4, [220, 220]],
    [0, -3, [220, 40]],
    [-3, -9, [220, 40]],
    [-3, 6, [40, 220]],
    [0, 0, [220, 220]],
  ])('bars of %i and %i are %j wide', (a, b, widths) => {
    expect(lengthBarWidths(a, b)).toEqual(widths);
  });

  it.each([
    ['bút chì màu xanh lá', '#43A047'],
    ['bút chì màu xanh dương', '#1E88E5'],
    ['bút chì màu đỏ', '#E53935'],
    ['Bút Chì Màu Trắng', '#E8E8E0'],
    ['bút chì màu xanh', 'coral'],
    ['sợi dây màu đỏ,', 'coral'],
  ])('%s is drawn %s', (label, colour) => {
    expect(colourForLabel(label, 'coral')).toBe(colour);
  });

  it.each([
    ['bút chì', 308, 28, 252],
    ['sợi dây', 60, 28, 4],
    ['cây chổi', 132, 28, 76],
  ])('the body of %s %i wide starts at %i and is %i wide', (name, width, x, bodyWidth) => {
    expect(rodBody(ROD_STYLES.get(name)!, width)).toEqual({ x, width: bodyWidth });
  });

  it('names each gradient after its object', () => {
    expect(rodGradientId('bàn chải  đánh răng')).toBe('rod-grad-bàn-chải-đánh-răng');
  });
});

describe('SoSanhDoDaiItem', () => {
  const item = makeItem('so_sanh_do_dai', {
    audio: 'Bút chì nào ngắn hơn?',
    group_a: 9,
    group_b: 5,
    options: ['bút chì màu xanh lá', 'bút chì màu đỏ'],
    answer: 'bút chì màu đỏ',
  });
  const bars = () => screen.getAllByTestId('length-bar');

  it('draws bar A 220 wide in its colour, bar B in proportion, each with the pencil', () => {
    renderItem(SoSanhDoDaiItem, item);
    expect(bars().map((b) => [b.style.width, b.style.background])).toEqual([
      ['220px', 'rgb(67, 160, 71)'],
      ['140px', 'rgb(229, 57, 53)'],
    ]);
    expect(choiceValues()).toEqual(item.options);
    expect(screen.getAllByText('✏️')).toHaveLength(2);
  });

  it('answers with the tapped bar: A first makes the first try wrong', () => {
    const onSolved = vi.fn();
    renderItem(SoSanhDoDaiItem, item, onSolved);
    expectWrongThenRight(onSolved, 'bút chì màu xanh lá', 'bút chì màu đỏ');
  });

  it('shows an orange for "cam" and outlines a white bar', () => {
    renderItem(
      SoSanhDoDaiItem,
      makeItem('so_sanh_do_dai', {
        group_a: 3,
        group_b: 8,
        options: ['bút chì màu cam', 'bút chì màu trắng'],
        answer: 'bút chì màu trắng',
      }),
    );
    expect(screen.getByText('🍊')).toBeTruthy();
    expect(bars()[1]!.style.outline).toBe('2px solid var(--color-paper-muted)');
  });
});

describe('DoDoDaiItem', () => {
  const pencil = (group_a: number, fields = {}) =>
    makeItem('do_do_dai', {
      image_hint: 'bút chì',
      prompt: 'que tính',
      group_a,
      answer: group_a,
      ...fields,
    });

  it('draws a 308-pixel rod over seven units and offers 6, 7 and 8', () => {
    const onSolved = vi.fn();
    renderItem(DoDoDaiItem, pencil(7), onSolved);
    expect(screen.getByTestId('rod').getAttribute('width')).toBe('308');
    expect(screen.getAllByTestId('unit-icon')).toHaveLength(7);
    expect(screen.getByTestId('unit-row').style.width).toBe('308px');
    expect(choiceValues().sort()).toEqual(['6', '7', '8']);
    expectWrongThenRight(onSolved, 8, 7);
  });

  it('offers 15, 14 and 13 for the longest object', () => {
    renderItem(DoDoDaiItem, pencil(15));
    expect(choiceValues()).toEqual(['15', '14', '13']);
  });

  it('puts the pencil tip on the left and the eraser, mirrored, on the right', () => {
    renderItem(DoDoDaiItem, pencil(5));
    const rod = screen.getByTestId('rod');
    expect(rod.querySelector(':scope > [data-cap]')?.getAttribute('data-cap')).toBe('pencilTip');
    const right = screen.getByTestId('right-cap');
    expect(right.getAttribute('transform')).toBe('translate(220 0) scale(-1 1)');
    expect(right.querySelector('[data-cap]')?.getAttribute('data-cap')).toBe('eraserFerrule');
  });

  it('ties knots at both ends of a rope and twists it', () => {
    renderItem(DoDoDaiItem, pencil(4, { image_hint: 'sợi dây' }));
    expect(
      [...screen.getByTestId('rod').querySelectorAll('[data-cap]')].map((c) =>
        c.getAttribute('data-cap'),
      ),
    ).toEqual(['ropeRound', 'ropeRound']);
    expect(screen.getByTestId('rod').querySelectorAll('line[x2]').length).toBe(
      Math.floor(120 / 12),
    );
  });

  it('shows an object outside the table as a grey box with its picture', () => {
    renderItem(DoDoDaiItem, pencil(3, { image_hint: 'cái bàn chải tóc', prompt: 'viên gạch' }));
    expect(screen.queryByTestId('rod')).toBeNull();
    expect(screen.getByTestId('object-box').style.width).toBe('132px');
    expect(screen.getAllByText('🔹')).toHaveLength(3);
  });

  it('draws nothing for a length of zero or less, and still offers the choices', () => {
    renderItem(DoDoDaiItem, pencil(0));
    expect(screen.queryByTestId('unit-row')).toBeNull();
    expect(choiceValues()).toEqual(['0', '1', '2']);
    expect(RodDrawing({ name: 'bút chì', width: 0 })).toBeNull();
  });
});

describe('UnitIcon', () => {
  it('alternates left and right footprints', () => {
    const { container } = renderItem(
      () => (
        <div>
          {[0, 1, 2].map((i) => (
            <UnitIcon key={i} name="bước chân" size={44} index={i} />
          ))}
        </div>
      ),
      makeItem('do_do_dai'),
    );
    const flips = [...container.querySelectorAll('svg > g')].map((g) =>
      g.getAttribute('transform'),
    );
    expect(flips).toEqual([null, 'translate(44 0) scale(-1 1)', null]);
  });
});
