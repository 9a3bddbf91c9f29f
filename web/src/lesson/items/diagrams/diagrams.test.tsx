import { fireEvent, screen } from '@testing-library/react';
import {
  choiceLabels,
  choiceValues,
  expectWrongThenRight,
  tapValue,
} from '../../testing/choiceTests';
import {
  advance,
  makeItem,
  renderItem,
  settle,
  setUpItemTests,
  stubContent,
} from '../../testing/lessonTestKit';
import { BaiToan3DaiLuongItem } from './BaiToan3DaiLuongItem';
import { BarModelItem } from './BarModelItem';
import { MulArrayItem } from './MulArrayItem';
import { SoDoDiemItem } from './SoDoDiemItem';
import { TiaSoItem } from './TiaSoItem';

vi.mock('../../../bridge');
vi.mock('../../audio');

setUpItemTests();

describe('TiaSoItem', () => {
  const item = makeItem('tia_so', {
    range_start: 10,
    range_end: 22,
    missing_value: 15,
    options: [14, 15, 16],
    answer: 15,
  });
  const gap = () => screen.getByTestId('number-gap');

  it('draws 13 boxes, the sixth one the dashed gap', () => {
    renderItem(TiaSoItem, item);
    const boxes = [...screen.getByTestId('number-line').children].map((c) => c.firstElementChild);
    expect(boxes).toHaveLength(13);
    expect(boxes[5]).toBe(gap());
    expect(gap().textContent).toBe('?');
  });

  it('shows a wrong choice in the gap for half a second, then solves with the right one', () => {
    const onSolved = vi.fn();
    renderItem(TiaSoItem, item, onSolved);
    tapValue(16);
    expect(gap().textContent).toBe('16');
    advance(499);
    expect(gap().textContent).toBe('16');
    advance(1);
    expect(gap().textContent).toBe('?');
    tapValue(14);
    advance(300);
    tapValue(15);
    advance(300);
    expect(gap().textContent).toBe('15');
    advance(600);
    expect(onSolved).toHaveBeenCalledExactlyOnceWith(false);
  });
});

describe('SoDoDiemItem', () => {
  const xs = () =>
    [...document.querySelectorAll('circle')].map((c) => Number(c.getAttribute('cx')).toFixed(1));

  it('spaces the points by the ratios and writes the gaps that have a label', () => {
    const onSolved = vi.fn();
    renderItem(
      SoDoDiemItem,
      makeItem('so_do_diem', {
        points: ['A', 'O', 'B'],
        segment_labels: ['7 cm', ''],
        segment_ratios: [7, 5],
        options: ['12 cm', '2 cm', '1000'],
        answer: '12 cm',
      }),
      onSolved,
    );
    expect(xs()).toEqual(['30.0', '181.7', '290.0']);
    expect([...document.querySelectorAll('text')].map((t) => t.textContent)).toEqual([
      '7 cm',
      'A',
      'O',
      'B',
    ]);
    expect(choiceLabels()).toEqual(['12 cm', '2 cm', '1.000']);
    expectWrongThenRight(onSolved, '2 cm', '12 cm');
  });

  it.each([
    ['missing', undefined],
    ['of another count', [1, 2, 3]],
    ['holding a word', [1, 'hai']],
  ])('spaces the points evenly when the ratios are %s', (_, segment_ratios) => {
    renderItem(
      SoDoDiemItem,
      makeItem('so_do_diem', {
        points: ['A', 'B', 'C'],
        segment_labels: ['', ''],
        segment_ratios,
        answer: 'x',
      }),
    );
    expect(xs()).toEqual(['30.0', '160.0', '290.0']);
  });
});

describe('MulArrayItem', () => {
  it('draws 12 dots in 4 columns and shows the choices unformatted', () => {
    const onSolved = vi.fn();
    renderItem(
      MulArrayItem,
      makeItem('mul_array', {
        rows: 3,
        cols: 4,
        unknown: 'total',
        options: [12, 1000],
        answer: 12,
      }),
      onSolved,
    );
    expect(screen.getAllByTestId('dot')).toHaveLength(12);
    expect(screen.getByTestId('dot-grid').style.gridTemplateColumns).toBe('repeat(4, 28px)');
    expect(choiceLabels()).toEqual(['12', '1000']);
    expectWrongThenRight(onSolved, 1000, 12);
  });

  it('draws the icon in every cell when the item names one', async () => {
    stubContent({
      'svg-library.json': [
        { key: 'tao', label: 'Táo', svg: '<svg/>', default_width: 40, default_height: 40 },
      ],
    });
    renderItem(
      MulArrayItem,
      makeItem('mul_array', { rows: 3, cols: 4, svg_key: 'tao', answer: 12 }),
    );
    await settle();
    expect(screen.getAllByTestId('svg-icon-tao')).toHaveLength(12);
    expect(screen.getAllByTestId('svg-icon-tao')[0]!.style.width).toBe('28px');
  });

  it.each([
    [20, 20, true],
    [21, 20, false],
    [1000, 1000, false],
    [0, 5, false],
  ])('a %i × %i grid is drawn: %s; the question and choices stay', (rows, cols, drawn) => {
    renderItem(MulArrayItem, makeItem('mul_array', { rows, cols, answer: rows * cols }));
    expect(screen.queryByTestId('dot-grid') !== null).toBe(drawn);
    expect(choiceValues()).toEqual([String(rows * cols)]);
  });
});

describe('BarModelItem', () => {
  const bars = () =>
    screen
      .getAllByTestId('segment-bar')
      .map((b) => [Math.round(Number.parseFloat(b.style.width) * 10) / 10, b.textContent]);

  it('draws the hidden whole at 260 over the two parts in proportion', () => {
    renderItem(
      BarModelItem,
      makeItem('bar_model', {
        model: 'part_whole',
        part_a: 8,
        part_b: 5,
        part_a_label: 'Cây xanh lá',
        part_b_label: 'Hoa đỏ',
        unknown: 'whole',
        options: [12, 13, 14],
        answer: 13,
      }),
    );
    expect(bars()).toEqual([
      [260, '?'],
      [183.1, '8'],
      [136.9, '5'],
    ]);
    const colours = screen.getAllByTestId('segment-bar').map((b) => b.style.background);
    expect(colours).toEqual(['', 'var(--color-mint-deep)', 'var(--color-coral-deep)']);
    expect(screen.getByText('Tất cả')).toBeTruthy();
  });

  it('adds a hidden difference bar to the compare model and fills it with the taps', () => {
    const onSolved = vi.fn();
    renderItem(
      BarModelItem,
      makeItem('bar_model', {
        model: 'compare',
        part_a: 8,
        part_b: 5,
        part_a_label: 'An',
        part_b_label: 'Bình',
        unknown: 'difference',
        options: [2, 3, 13],
        answer: 3,
      }),
      onSolved,
    );
    expect(bars()).toEqual([
      [183.1, '8'],
      [136.9, '5'],
      [106.2, '?'],
    ]);
    expect(screen.getByText('Hơn/kém')).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: '13' }));
    expect(bars()[2]).toEqual([106.2, '13']);
    advance(500);
    expectWrongThenRight(onSolved, 2, 3);
    expect(bars()[2]).toEqual([106.2, '3']);
  });
});

describe('BaiToan3DaiLuongItem', () => {
  it('lists the given quantities with their units, the asked one last, and the choices with its unit', () => {
    const onSolved = vi.fn();
    renderItem(
      BaiToan3DaiLuongItem,
      makeItem('bai_toan_3_dai_luong', {
        hoi: 'thoi_gian',
        don_vi: 'km/h',
        quang_duong: '120.5',
        thoi_gian: '0',
        van_toc: '40',
        options: ['3.01', '3.1', '12 rưỡi'],
        answer: '3.01',
      }),
      onSolved,
    );
    const lines = [...screen.getByTestId('motion-quantities').children].map((p) => p.textContent);
    expect(lines).toEqual(['Quãng đường: 120,5 km', 'Vận tốc: 40 km/h', 'Thời gian: ?']);
    expect(choiceLabels()).toEqual(['3,01 giờ', '3,1 giờ', '12 rưỡi giờ']);
    expectWrongThenRight(onSolved, '3.1', '3.01');
  });

  it.each([
    ['van_toc', 'm/s', ['Quãng đường: 100 m', 'Thời gian: 8 giây', 'Vận tốc: ?'], '12,5 m/s'],
    [
      'quang_duong',
      'm/ph',
      ['Thời gian: 8 phút', 'Vận tốc: 12.5 m/ph', 'Quãng đường: ?'],
      '12,5 m',
    ],
    ['van_toc', 'dặm/h', ['Quãng đường: 100', 'Thời gian: 8', 'Vận tốc: ?'], '12,5 dặm/h'],
  ])('asked %s in %s', (hoi, don_vi, lines, choice) => {
    renderItem(
      BaiToan3DaiLuongItem,
      makeItem('bai_toan_3_dai_luong', {
        hoi,
        don_vi,
        quang_duong: '100',
        thoi_gian: '8',
        van_toc: '12.5 ',
        answer: '12.5',
      }),
    );
    const shown = [...screen.getByTestId('motion-quantities').children].map((p) => p.textContent);
    expect(shown).toEqual(lines.map((l) => l.replace('12.5', '12,5')));
    expect(choiceLabels()).toEqual([choice]);
  });
});
