import { fireEvent, screen } from '@testing-library/react';
import { choiceButtons, choiceLabels } from '../../testing/choiceTests';
import { advance, makeItem, renderItem, setUpItemTests } from '../../testing/lessonTestKit';
import { drop } from '../dragAndDrop/testing';
import { BieuThucChuItem } from './BieuThucChuItem';
import { BieuThucItem } from './BieuThucItem';
import { GiaTriPhanTramItem } from './GiaTriPhanTramItem';
import { TiSoItem } from './TiSoItem';
import { TiSoPhanTramItem } from './TiSoPhanTramItem';
import { TimHaiSoTuTiSoItem } from './TimHaiSoTuTiSoItem';
import { TimXItem } from './TimXItem';

vi.mock('@dnd-kit/core', async (original) =>
  (await import('../dragAndDrop/testing')).withDropRecorder(await original()),
);
vi.mock('../../../bridge');
vi.mock('../../audio');

setUpItemTests();

const choice = (value: string) => choiceButtons().find((b) => b.dataset.value === value)!;

describe('TimXItem', () => {
  it('hides b of 48 : x = 8 and is solved by the integer 6, never by the text 6', () => {
    const onSolved = vi.fn();
    renderItem(
      TimXItem,
      makeItem('tim_x', {
        op: ':',
        a: 48,
        b: 6,
        c: 8,
        unknown_slot: 'b',
        options: ['6', 1234, 6],
        answer: 6,
      }),
      onSolved,
    );
    expect(screen.getByTestId('equation').textContent).toBe('48:x=8');
    expect(choiceLabels()).toEqual(['6', '1.234', '6']);
    const [text, , integer] = choiceButtons();
    fireEvent.click(text!);
    expect(screen.getByText('🤔 Thử lại nhé')).toBeTruthy();
    fireEvent.click(integer!);
    advance(900);
    expect(onSolved).toHaveBeenCalledExactlyOnceWith(false);
  });
});

describe('BieuThucItem', () => {
  it('groups the long numbers of the expression and of the choices', () => {
    renderItem(
      BieuThucItem,
      makeItem('bieu_thuc', { expression: '1200 + 3500 x 2', options: [8200], answer: 8200 }),
    );
    expect(screen.getByText('1.200 + 3.500 x 2 = ?')).toBeTruthy();
    expect(choiceLabels()).toEqual(['8.200']);
  });
});

describe('BieuThucChuItem', () => {
  const item = (options: number[], answer: number) =>
    makeItem('bieu_thuc_chu', { expression: 'a + 25', variable: 'a', value: 15, options, answer });
  const slot = () => screen.getByTestId('drop-slot');

  it('keeps the letter, ignores drops beside the slot, and shows a wrong value for half a second', () => {
    const onSolved = vi.fn();
    renderItem(BieuThucChuItem, item([35, 40, 45], 40), onSolved);
    expect(screen.getByText('a + 25 = ?')).toBeTruthy();
    expect(screen.getByText('Kéo số đúng vào ô trống nhé!')).toBeTruthy();
    drop('chip-35', null, 35);
    expect(screen.queryByText('🤔 Thử lại nhé')).toBeNull();
    drop('chip-35', 'drop-slot', 35);
    expect(slot().textContent).toBe('35');
    expect(choice('35').disabled).toBe(true);
    advance(499);
    expect(slot().textContent).toBe('35');
    advance(1);
    expect(slot().textContent).toBe('');
    expect(choice('35').disabled).toBe(false);
    drop('chip-40', 'drop-slot', 40);
    drop('chip-45', 'drop-slot', 45);
    advance(900);
    expect(onSolved).toHaveBeenCalledExactlyOnceWith(false);
    expect(slot().textContent).toBe('40');
    expect([35, 40, 45].map((v) => choice(String(v)).disabled)).toEqual([true, true, true]);
  });

  it.each([
    [12345, '12.345', '1.25rem', '1.5rem'],
    [1234567, '1.234.567', '1.125rem', '1.125rem'],
  ])('writes %i as %s, %s on the chip and %s in the slot', (value, text, chipSize, slotSize) => {
    renderItem(BieuThucChuItem, item([value], value));
    expect(choice(String(value)).style.fontSize).toBe(chipSize);
    drop(`chip-${value}`, 'drop-slot', value);
    expect(slot().textContent).toBe(text);
    expect(slot().style.fontSize).toBe(slotSize);
  });
});

describe('ratio and percentage items', () => {
  it('shows ratio options exactly as written', () => {
    renderItem(
      TiSoItem,
      makeItem('ti_so', { a: 6, b: 8, options: ['3 : 4', '3:4'], answer: '3:4' }),
    );
    expect(choiceLabels()).toEqual(['3 : 4', '3:4']);
  });

  it('shows percentages with a comma, and a text that is no number as written', () => {
    renderItem(
      TiSoPhanTramItem,
      makeItem('ti_so_phan_tram', {
        a: 1,
        b: 8,
        options: ['12.5%', '33.33%', 'nửa%'],
        answer: '12.5%',
      }),
    );
    expect(choiceLabels()).toEqual(['12,5%', '33,33%', 'nửa%']);
  });

  it('asks for 20% of 1.500 and shows decimal values with a comma', () => {
    renderItem(
      GiaTriPhanTramItem,
      makeItem('gia_tri_phan_tram', {
        percent: 20,
        n: 1500,
        options: ['4.5', '300'],
        answer: '300',
      }),
    );
    expect(screen.getByText('20% của 1.500')).toBeTruthy();
    expect(choiceLabels()).toEqual(['4,5', '300']);
  });
});

describe('TimHaiSoTuTiSoItem', () => {
  const twoNumbers = (fields: Record<string, unknown>) =>
    makeItem('tim_hai_so_tu_ti_so', {
      quan_he: 'hieu',
      gia_tri: 12,
      ti_so_a: 5,
      ti_so_b: 2,
      label_a: 'Số lớn',
      label_b: 'Số bé',
      options: ['20', '1200', 'hai mươi'],
      answer: '20',
      ...fields,
    });
  const cells = () =>
    screen.getAllByTestId('ratio-bar').map((bar) => {
      const drawn = [...bar.querySelectorAll('[data-testid="ratio-cell"]')] as HTMLElement[];
      return [drawn.length, drawn[0]?.style.background];
    });

  it('draws 5 coral and 2 sky parts under the line of the difference and the ratio', () => {
    renderItem(TimHaiSoTuTiSoItem, twoNumbers({}));
    expect(cells()).toEqual([
      [5, 'var(--color-coral)'],
      [2, 'var(--color-sky)'],
    ]);
    expect(screen.getByText('Hiệu: 12 — Tỉ số: 5:2')).toBeTruthy();
    expect(screen.getByText('Số lớn')).toBeTruthy();
    expect(choiceLabels()).toEqual(['20', '1.200', 'hai mươi']);
  });

  it('draws no cells for a bar of more than 100 parts and keeps the line of the sum', () => {
    renderItem(
      TimHaiSoTuTiSoItem,
      twoNumbers({ quan_he: 'tong', gia_tri: 606, ti_so_a: 101, ti_so_b: 100 }),
    );
    expect(cells()).toEqual([
      [0, undefined],
      [100, 'var(--color-sky)'],
    ]);
    expect(screen.getByText('Tổng: 606 — Tỉ số: 101:100')).toBeTruthy();
  });
});
