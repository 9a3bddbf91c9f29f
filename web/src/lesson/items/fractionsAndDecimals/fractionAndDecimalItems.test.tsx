import { fireEvent, screen } from '@testing-library/react';
import { choiceButtons } from '../../testing/choiceTests';
import {
  advance,
  makeItem,
  renderItem,
  setUpItemTests,
  type ItemFields,
} from '../../testing/lessonTestKit';
import { BienDoiPhanSoItem } from './BienDoiPhanSoItem';
import { PhanSoItem } from './PhanSoItem';
import { PhepTinhPhanSoItem } from './PhepTinhPhanSoItem';
import { PhepTinhThapPhanItem } from './PhepTinhThapPhanItem';
import { SoThapPhanItem } from './SoThapPhanItem';

vi.mock('../../../bridge');
vi.mock('../../audio');

setUpItemTests();

const SUN = 'var(--color-sun)';
const parts = (fields: ItemFields<'phan_so'>) =>
  makeItem('phan_so', { options: ['1/4'], answer: '1/4', ...fields });

describe('PhanSoItem', () => {
  it.each([
    [4, 1, [SUN, 'white', 'white', 'white']],
    [12, 12, Array(12).fill(SUN)],
  ])(
    'shades the first sectors of a pie of %i with %i shaded',
    (total_parts, shaded_parts, fills) => {
      renderItem(PhanSoItem, parts({ shape: 'circle', total_parts, shaded_parts }));
      const sectors = [...screen.getByTestId('fraction-pie').querySelectorAll('path')];
      expect(sectors.map((p) => p.getAttribute('fill'))).toEqual(fills);
      expect(sectors[0]!.getAttribute('d')).toMatch(/^M 80 80 L 80 4 A 76 76 0 0 1 /);
    },
  );

  it('draws a bar of shape icons, the first ones opaque', () => {
    renderItem(
      PhanSoItem,
      parts({ shape: 'bar', total_parts: 5, shaded_parts: 2, icon_shape: 'tam_giac' }),
    );
    const copies = [...screen.getByTestId('fraction-row').children] as HTMLElement[];
    expect(copies.map((c) => c.style.opacity)).toEqual(['1', '1', '0.25', '0.25', '0.25']);
    expect(screen.getAllByTestId('shape-triangle')).toHaveLength(5);
  });

  it('draws a bar of emoji for an image hint', () => {
    renderItem(
      PhanSoItem,
      parts({ shape: 'bar', total_parts: 3, shaded_parts: 1, image_hint: 'quả táo' }),
    );
    expect(screen.getByTestId('fraction-row').textContent).toBe('🍎🍎🍎');
  });

  it.each([
    ['bar', '256px', '80px'],
    ['rectangle', '160px', '160px'],
  ])('draws a plain %s as a %s × %s strip of equal cells', (shape, width, height) => {
    renderItem(PhanSoItem, parts({ shape, total_parts: 4, shaded_parts: 3 }));
    const strip = screen.getByTestId('fraction-strip');
    expect([strip.style.width, strip.style.height]).toEqual([width, height]);
    const cells = [...strip.children] as HTMLElement[];
    expect(cells.map((c) => c.style.background)).toEqual([SUN, SUN, SUN, 'white']);
    expect(cells.map((c) => c.className.includes('border-r-2'))).toEqual([true, true, true, false]);
  });

  it('shows option texts unchanged and offers the answer when there are no options', () => {
    renderItem(
      PhanSoItem,
      parts({
        shape: 'circle',
        total_parts: 3,
        shaded_parts: 1,
        options: undefined,
        answer: 'Một phần ba',
      }),
    );
    expect(choiceButtons().map((b) => b.textContent)).toEqual(['Một phần ba']);
  });
});

const stacked = (root: ParentNode) =>
  [...root.querySelectorAll('[data-testid="fraction-text"]')].map((f) =>
    [...f.children].map((c) => c.textContent),
  );

describe('BienDoiPhanSoItem', () => {
  it('shows one stacked fraction to simplify', () => {
    renderItem(
      BienDoiPhanSoItem,
      makeItem('bien_doi_phan_so', { mode: 'rut_gon', a: '4/12', options: ['1/3'], answer: '1/3' }),
    );
    expect(stacked(document)).toEqual([['4', '', '12']]);
  });

  it.each([
    ['bang_nhau', 'so với'],
    ['quy_dong', 'và'],
  ])('joins the two fractions of %s with "%s"', (mode, word) => {
    renderItem(
      BienDoiPhanSoItem,
      makeItem('bien_doi_phan_so', { mode, a: '2/4', b: '3/6', options: ['x'], answer: 'x' }),
    );
    expect(stacked(document)).toEqual([
      ['2', '', '4'],
      ['3', '', '6'],
    ]);
    expect(screen.getByText(word)).toBeTruthy();
  });
});

describe('PhepTinhPhanSoItem', () => {
  it('stacks the options too, 5/1 as 5 over 1, and takes the same text as the answer', () => {
    const onSolved = vi.fn();
    renderItem(
      PhepTinhPhanSoItem,
      makeItem('phep_tinh_phan_so', {
        op: 'x',
        a: '5/2',
        b: '2/1',
        options: ['5/1', '10/2'],
        answer: '5/1',
      }),
      onSolved,
    );
    expect(stacked(choiceButtons()[0]!)).toEqual([['5', '', '1']]);
    expect(screen.getByText('x')).toBeTruthy();
    fireEvent.click(choiceButtons()[0]!);
    advance(900);
    expect(onSolved).toHaveBeenCalledExactlyOnceWith(true);
  });

  it('shows a value without a slash over an empty denominator', () => {
    renderItem(
      PhepTinhPhanSoItem,
      makeItem('phep_tinh_phan_so', { op: '+', a: '3', b: '1/2/3', options: ['x'], answer: 'x' }),
    );
    expect(stacked(document).slice(0, 2)).toEqual([
      ['3', '', ''],
      ['1', '', '2'],
    ]);
  });
});

describe('SoThapPhanItem', () => {
  it('shows decimals with a comma; 7.90 is another choice than the answer 7.9', () => {
    const onSolved = vi.fn();
    renderItem(
      SoThapPhanItem,
      makeItem('so_thap_phan', {
        mode: 'round',
        a: '7.85',
        round_to: 'phan_muoi',
        options: ['7.90', '7.9'],
        answer: '7.9',
      }),
      onSolved,
    );
    expect(screen.getByText('7,85')).toBeTruthy();
    expect(choiceButtons().map((b) => b.textContent)).toEqual(['7,90', '7,9']);
    fireEvent.click(choiceButtons()[0]!);
    expect(screen.getByText('🤔 Thử lại nhé')).toBeTruthy();
    fireEvent.click(choiceButtons()[1]!);
    advance(900);
    expect(onSolved).toHaveBeenCalledExactlyOnceWith(false);
  });

  it.each([
    [{ mode: 'compare', a: '3.45', b: '1234.5' }, '3,45và1.234,5'],
    [{ mode: 'compare', a: '3.45' }, ''],
    [{ mode: 'read_write', a: '12.05' }, '12,05'],
  ])('shows the numbers of %j', (fields, shown) => {
    renderItem(
      SoThapPhanItem,
      makeItem('so_thap_phan', { ...fields, options: ['x'], answer: 'x' }),
    );
    const question = document.querySelector('section > div.text-3xl');
    expect(question?.textContent ?? '').toBe(shown);
  });

  it('shows readings in words and numbers with a comma as written', () => {
    renderItem(
      SoThapPhanItem,
      makeItem('so_thap_phan', {
        mode: 'read_write',
        a: '3.5',
        options: ['Ba phẩy năm', '3,5'],
        answer: 'Ba phẩy năm',
      }),
    );
    expect(choiceButtons().map((b) => b.textContent)).toEqual(['Ba phẩy năm', '3,5']);
  });
});

describe('PhepTinhThapPhanItem', () => {
  it('writes the calculation and the choices with commas', () => {
    renderItem(
      PhepTinhThapPhanItem,
      makeItem('phep_tinh_thap_phan', {
        op: ':',
        a: '1234.5',
        b: '2.5',
        options: ['493.8'],
        answer: '493.8',
      }),
    );
    expect(screen.getByText('1.234,5 : 2,5 = ?')).toBeTruthy();
    expect(choiceButtons()[0]!.textContent).toBe('493,8');
  });
});
