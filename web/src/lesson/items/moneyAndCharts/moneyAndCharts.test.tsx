import { screen } from '@testing-library/react';
import { choiceLabels, expectWrongThenRight } from '../../testing/choiceTests';
import {
  makeItem,
  renderItem,
  settle,
  setUpItemTests,
  stubContent,
} from '../../testing/lessonTestKit';
import { fakeHost } from '../../../bridge/fake';
import { BieuDoTranhItem } from './BieuDoTranhItem';
import { TienVietNamItem } from './TienVietNamItem';

vi.mock('../../../bridge');
vi.mock('../../audio');

setUpItemTests();

const bills = (...pairs: [number, number][]) =>
  pairs.map(([denomination, count]) => ({ denomination, count }));

describe('TienVietNamItem', () => {
  it('lays out the notes of a total in order and offers amounts in đồng', async () => {
    stubContent({}, ['assets/money/10000.jpg', 'assets/money/5000.jpg']);
    const onSolved = vi.fn();
    renderItem(
      TienVietNamItem,
      makeItem('tien_viet_nam', {
        question_type: 'total',
        group_a: { bills: bills([10000, 2], [5000, 1]) },
        options: [20000, 25000, 15000],
        answer: 25000,
      }),
      onSolved,
    );
    await settle();
    const pictures = [...document.querySelectorAll('img')].map((img) => img.getAttribute('alt'));
    expect(pictures).toEqual(['10.000 đồng', '10.000 đồng', '5.000 đồng']);
    expect(document.querySelector('img')?.getAttribute('src')).toBe(
      'zeb://localhost/assets/money/10000.jpg',
    );
    expect(choiceLabels()).toEqual(['20.000 đồng', '25.000 đồng', '15.000 đồng']);
    expectWrongThenRight(onSolved, 20000, 25000);
  });

  it('shows both groups under their labels, and the labels as choices', () => {
    renderItem(
      TienVietNamItem,
      makeItem('tien_viet_nam', {
        question_type: 'compare',
        group_a: { label: 'Lan', bills: bills([2000, 1]) },
        group_b: { label: 'Minh', bills: bills([1000, 3]) },
        options: ['Lan', 'Minh'],
        answer: 'Minh',
      }),
    );
    const groups = screen.getAllByTestId('money-group');
    expect(groups.map((g) => g.querySelector('p')?.textContent)).toEqual(['Lan', 'Minh']);
    expect(choiceLabels()).toEqual(['Lan', 'Minh']);
  });

  it('shows the dashed placeholder until the picture is known to exist', async () => {
    let answer: (exists: boolean) => void = () => undefined;
    fakeHost.handle(
      'content_asset_exists',
      () => new Promise<boolean>((resolve) => (answer = resolve)),
    );
    renderItem(
      TienVietNamItem,
      makeItem('tien_viet_nam', { group_a: { bills: bills([500000, 1]) }, answer: 500000 }),
    );
    expect(screen.getByTestId('money-placeholder').textContent).toBe('500.000đ');
    await settle(); // asked once the screen is painted
    expect(screen.getByTestId('money-placeholder').textContent).toBe('500.000đ');
    answer(true);
    await settle();
    expect(screen.queryByTestId('money-placeholder')).toBeNull();
    expect(screen.getByRole('img').getAttribute('alt')).toBe('500.000 đồng');
  });
});

describe('BieuDoTranhItem', () => {
  const fruit = (display?: string, counts = [5, 3, 8]) =>
    makeItem('bieu_do_tranh', {
      display,
      categories: counts.map((count, i) => ({
        label: ['Táo', 'Cam', 'Lê'][i],
        count,
        icon_count: Math.min(count, 15),
        image_hint: ['quả táo', 'quả cam', 'quả lê'][i],
      })),
      options: [15, 16, 1200],
      answer: 16,
    });

  it.each([undefined, 'pictogram', 'line_chart'])(
    'draws picture rows for display %s',
    (display) => {
      const onSolved = vi.fn();
      renderItem(BieuDoTranhItem, fruit(display, [7, 3]), onSolved);
      const rows = screen.getAllByTestId('pictogram-row');
      expect(rows.map((r) => r.querySelectorAll('[data-testid="pictogram-emoji"]').length)).toEqual(
        [7, 3],
      );
      expect(rows[0]!.textContent).toBe('Táo🍎🍎🍎🍎🍎🍎🍎');
      expect(choiceLabels()).toEqual(['15', '16', '1.200']);
      expectWrongThenRight(onSolved, 15, 16);
    },
  );

  it.each([
    [[7, 3], 32],
    [[12, 5], 32],
    [[15, 9, 4], 24],
  ])('draws rows of %j pictures all %i pixels wide, on one line', (counts, side) => {
    renderItem(BieuDoTranhItem, fruit(undefined, counts));
    const sides = screen.getAllByTestId('pictogram-emoji').map((e) => e.style.width);
    expect(new Set(sides)).toEqual(new Set([`${side}px`]));
    const row = screen.getAllByTestId('pictogram-row')[0]!.lastElementChild as HTMLElement;
    expect(row.className).toContain('flex-nowrap');
    // The longest row still fits the width of twelve full-size pictures.
    expect(Math.max(...counts) * (side + 4) - 4).toBeLessThanOrEqual(12 * 36);
  });

  it('draws each category icon instead of the emoji when one is named', async () => {
    stubContent({
      'svg-library.json': [
        { key: 'tao', label: 'Táo', svg: '<svg/>', default_width: 50, default_height: 50 },
      ],
    });
    const item = fruit(undefined, [4, 2]);
    (item.categories as Array<Record<string, unknown>>)[0]!.svg_key = 'tao';
    renderItem(BieuDoTranhItem, item);
    await settle();
    expect(screen.getAllByTestId('svg-icon-tao')).toHaveLength(4);
    expect(screen.getAllByTestId('svg-icon-tao')[0]!.style.width).toBe('32px');
    expect(screen.getAllByTestId('pictogram-emoji')).toHaveLength(2);
  });

  it('draws bars 100, 60 and 160 high in sky, mint and coral', () => {
    renderItem(BieuDoTranhItem, fruit('bar_chart'));
    const bars = screen
      .getAllByTestId('chart-bar')
      .map((b) => [b.style.height, b.style.background]);
    expect(bars).toEqual([
      ['100px', 'var(--color-sky)'],
      ['60px', 'var(--color-mint)'],
      ['160px', 'var(--color-coral)'],
    ]);
  });

  it('lists the categories under the table header, large counts grouped', () => {
    renderItem(BieuDoTranhItem, fruit('table', [1200, 3]));
    const cells = [...document.querySelectorAll('th, td')].map((c) => c.textContent);
    expect(cells).toEqual(['Tên nhóm', 'Số lượng', 'Táo', '1.200', 'Cam', '3']);
  });

  it('labels the pie slices with their rounded shares', () => {
    renderItem(BieuDoTranhItem, fruit('pie_chart', [1, 1, 2]));
    expect(screen.getAllByTestId('pie-legend').map((l) => l.textContent)).toEqual([
      'Táo (25%)',
      'Cam (25%)',
      'Lê (50%)',
    ]);
    expect(document.querySelectorAll('path')).toHaveLength(3);
  });

  it('keeps ratio answers as written', () => {
    renderItem(BieuDoTranhItem, {
      ...fruit('table', [3, 7]),
      options: ['3:10', '7:10'],
      answer: '3:10',
    });
    expect(choiceLabels()).toEqual(['3:10', '7:10']);
  });
});
