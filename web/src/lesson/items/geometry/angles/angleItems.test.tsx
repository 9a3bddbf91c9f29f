import { fireEvent, screen } from '@testing-library/react';
import {
  advance,
  makeItem,
  renderInEnvironment,
  renderItem,
  setUpItemTests,
} from '../../../testing/lessonTestKit';
import { DuongTronNhanItem } from './DuongTronNhanItem';
import { GocItem } from './GocItem';
import { QuanHeDuongThangItem } from './QuanHeDuongThangItem';
import { SuyLuanDuongThangItem } from './SuyLuanDuongThangItem';
import { TapGocItem } from './TapGocItem';

vi.mock('../../../../bridge');
vi.mock('../../../audio');

setUpItemTests();

const labels = (container: Element) =>
  [...container.querySelectorAll('svg text')].map((t) => t.textContent);

describe('GocItem', () => {
  const goc = (angle_deg?: number) =>
    makeItem('goc', {
      vertex_label: 'O',
      ray_labels: ['A', 'B'],
      angle_deg,
      options: ['x'],
      answer: 'x',
    });

  it('opens 55° without a measure when the document gives none', () => {
    const { container } = renderItem(GocItem, goc());
    expect(labels(container)).toEqual(['O', 'A', 'B']);
    expect(container.querySelector('svg')?.getAttribute('viewBox')).toBe('0 0 220 220');
    expect(container.querySelectorAll('line')[1]?.getAttribute('x2')).toBe('126.04');
  });

  it.each([
    [1, '0 0 220 220'],
    [90, '0 0 220 220'],
    [180, null],
  ])('draws %i° with its measure', (deg, viewBox) => {
    const { container } = renderItem(GocItem, goc(deg));
    expect(labels(container)).toEqual([`${deg}°`, 'O', 'A', 'B']);
    const svg = container.querySelector('svg')!;
    if (viewBox) expect(svg.getAttribute('viewBox')).toBe(viewBox);
    else expect(svg.getAttribute('viewBox')!.split(' ').map(Number)[0]).toBeLessThan(-110);
  });
});

describe('DuongTronNhanItem', () => {
  it('draws only the circle and its centre without diameter and radius', () => {
    const { container } = renderItem(
      DuongTronNhanItem,
      makeItem('duong_tron_nhan', { center_label: 'O', options: ['O'], answer: 'O' }),
    );
    expect(labels(container)).toEqual(['O']);
    expect(container.querySelectorAll('circle')).toHaveLength(2);
    expect(container.querySelectorAll('line')).toHaveLength(0);
  });

  it('labels the diameter ends at 180° and 0° and the radius point at 55°, and groups number choices', () => {
    const { container } = renderItem(
      DuongTronNhanItem,
      makeItem('duong_tron_nhan', {
        center_label: 'O',
        diameter_points: ['A', 'B'],
        radius_point: 'M',
        options: ['12 000', 'OM'],
        answer: 'OM',
      }),
    );
    const placed = [...container.querySelectorAll('svg text')].map((t) => [
      t.textContent,
      t.getAttribute('x'),
    ]);
    expect(placed).toEqual([
      ['O', '96'],
      ['A', '16'],
      ['B', '204'],
      ['M', '163.92'],
    ]);
    expect(screen.getByRole('button', { name: '12.000' })).toBeTruthy();
  });
});

describe('TapGocItem', () => {
  it('shows each option only as an angle, all in one view box, and takes only the integer answer', () => {
    const onSolved = vi.fn();
    const { container } = renderItem(
      TapGocItem,
      makeItem('tap_goc', { options: ['90', 45, 135, 90], answer: 90 }),
      onSolved,
    );
    const buttons = [...container.querySelectorAll('button[data-value]')] as HTMLButtonElement[];
    expect(buttons.map((b) => b.dataset.value)).toEqual(['90', '45', '135', '90']);
    expect(buttons.map((b) => b.textContent)).toEqual(['', '', '', '']);
    const boxes = new Set(buttons.map((b) => b.querySelector('svg')?.getAttribute('viewBox')));
    expect(boxes.size).toBe(1);
    fireEvent.click(buttons[0]!);
    fireEvent.click(buttons[3]!);
    advance(900);
    expect(onSolved).toHaveBeenCalledExactlyOnceWith(false);
  });
});

describe('QuanHeDuongThangItem', () => {
  it('turns both lines and the right-angle mark by the drawn rotation, in the drawn colour', () => {
    // The turn, the spread and the colour, then the shuffle of the two options.
    const draws = [0.25, 0.1, 0.5, 0.999];
    const random = () => draws.shift() ?? 0;
    const item = makeItem('quan_he_duong_thang', {
      relation: 'vuong_goc',
      options: ['Vuông góc', 'Song song'],
      answer: 'Vuông góc',
    });
    const { container } = renderInEnvironment(
      <QuanHeDuongThangItem
        item={item}
        lessonId="b"
        stepIndex={0}
        itemIndex={0}
        onSolved={() => undefined}
      />,
      { random, clock: { now: () => 0 } },
    );
    const turned = container.querySelector('[data-testid="line-pair"] g')!;
    expect(turned.getAttribute('transform')).toBe('rotate(90 100 100)');
    expect(turned.querySelector('rect')).toBeTruthy();
    expect(turned.querySelector('line')?.getAttribute('stroke')).toBe('var(--color-sky)');
  });
});

describe('SuyLuanDuongThangItem', () => {
  it('draws a and c upright across b with no parallel mark when both givens are perpendicular', () => {
    const { container } = renderItem(
      SuyLuanDuongThangItem,
      makeItem('suy_luan_duong_thang', {
        given_a_b: 'vuong_goc',
        given_b_c: 'vuong_goc',
        options: ['Vuông góc', 'Song song'],
        answer: 'Song song',
      }),
    );
    const figure = container.querySelector('[data-testid="line-triple"]')!;
    const upright = [...figure.querySelectorAll('line')].filter(
      (l) => l.getAttribute('x1') === l.getAttribute('x2'),
    );
    expect(upright).toHaveLength(2);
    expect(figure.querySelectorAll('polyline')).toHaveLength(0);
    expect(figure.querySelectorAll('rect')).toHaveLength(2);
  });
});
