import { screen } from '@testing-library/react';
import { choiceLabels, expectWrongThenRight } from '../../testing/choiceTests';
import { makeItem, renderItem, setUpItemTests } from '../../testing/lessonTestKit';
import { NhietKeItem } from './NhietKeItem';

vi.mock('../../../bridge');
vi.mock('../../audio');

setUpItemTests();

const marks = () => screen.queryAllByTestId('thermometer-mark').map((m) => m.textContent);
const column = () => screen.queryByTestId('thermometer-column')?.style.height;

describe('NhietKeItem', () => {
  it('labels the rounded marks while the column stays exact', () => {
    const onSolved = vi.fn();
    renderItem(
      NhietKeItem,
      makeItem('nhiet_ke', { celsius: 2, min_c: 0, max_c: 7, options: [2, 3, -2], answer: 2 }),
      onSolved,
    );
    expect(marks()).toEqual(['0°C', '1°C', '3°C', '4°C', '6°C', '7°C']);
    expect(Number.parseFloat(column()!)).toBeCloseTo((2 / 7) * 100, 6);
    expect(choiceLabels()).toEqual(['2', '3', '-2']);
    expectWrongThenRight(onSolved, -2, 2);
  });

  it('labels −10 … 40 in steps of ten', () => {
    renderItem(
      NhietKeItem,
      makeItem('nhiet_ke', { celsius: 15, min_c: -10, max_c: 40, answer: 15 }),
    );
    expect(marks()).toEqual(['-10°C', '0°C', '10°C', '20°C', '30°C', '40°C']);
    expect(column()).toBe('50%');
  });

  it('draws the empty thermometer for a span of zero', () => {
    renderItem(NhietKeItem, makeItem('nhiet_ke', { celsius: 5, min_c: 5, max_c: 5, answer: 5 }));
    expect([marks(), column()]).toEqual([[], undefined]);
  });
});
