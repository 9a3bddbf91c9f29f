import { screen } from '@testing-library/react';
import { choiceLabels, expectWrongThenRight } from '../../testing/choiceTests';
import { makeItem, renderItem, setUpItemTests } from '../../testing/lessonTestKit';
import { XemGioItem } from './XemGioItem';

vi.mock('../../../bridge');
vi.mock('../../audio');

setUpItemTests();

const rotation = (testId: string) => screen.getByTestId(testId).getAttribute('transform');

describe('XemGioItem', () => {
  it('shows the hour on the clock and the hours as choices', () => {
    renderItem(XemGioItem, makeItem('xem_gio', { gio: 3, options: [2, 3, 4], answer: 3 }));
    expect(rotation('hour-hand')).toBe('rotate(90 80 80)');
    expect(rotation('minute-hand')).toBe('rotate(0 80 80)');
    expect(choiceLabels()).toEqual(['2 giờ', '3 giờ', '4 giờ']);
  });

  it('solves after a wrong hour with onSolved(false), 900 ms after the right one', () => {
    const onSolved = vi.fn();
    renderItem(
      XemGioItem,
      makeItem('xem_gio', { gio: 3, options: [2, 3, 4], answer: 3 }),
      onSolved,
    );
    expectWrongThenRight(onSolved, 2, 3);
  });

  it.each([
    ['without options', undefined],
    ['with options written as one text', '2, 3, 4'],
  ])('can still be solved %s', (_, options) => {
    const onSolved = vi.fn();
    renderItem(XemGioItem, makeItem('xem_gio', { gio: 7, options, answer: 7 } as never), onSolved);
    expect(choiceLabels()).toEqual(['7 giờ']);
  });
});
