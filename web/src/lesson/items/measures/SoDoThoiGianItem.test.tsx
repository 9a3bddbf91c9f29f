import { screen } from '@testing-library/react';
import { choiceLabels, expectWrongThenRight } from '../../testing/choiceTests';
import { makeItem, renderItem, setUpItemTests } from '../../testing/lessonTestKit';
import { SoDoThoiGianItem } from './SoDoThoiGianItem';

vi.mock('../../../bridge');
vi.mock('../../audio');

setUpItemTests();

const calculation = () =>
  [...screen.getByTestId('time-calculation').children].map((c) => c.textContent).join(' ');

describe('SoDoThoiGianItem', () => {
  it.each([
    ['2:45:00', '-', '1:30:00', '2 giờ 45 phút − 1 giờ 30 phút = ?'],
    ['1:10:00', 'x', '3', '1 giờ 10 phút × 3 = ?'],
    ['1:10:00', ':', '4', '1 giờ 10 phút : 4 = ?'],
    ['0:20:30', '+', '0:40:30', '20 phút 30 giây + 40 phút 30 giây = ?'],
    ['1:00:00', 'mod', '2', '1 giờ mod 2 giờ = ?'],
  ])('writes %s %s %s as "%s"', (a, op, b, shown) => {
    renderItem(SoDoThoiGianItem, makeItem('so_do_thoi_gian', { a, op, b, answer: '0:00:00' }));
    expect(calculation()).toBe(shown);
  });

  it('shows the choices in words, one written in words as it is, and judges the exact text', () => {
    const onSolved = vi.fn();
    const options = ['1:15:00', '0:00:00', 'một tiếng rưỡi'];
    renderItem(
      SoDoThoiGianItem,
      makeItem('so_do_thoi_gian', {
        a: '2:45:00',
        op: '-',
        b: '1:30:00',
        options,
        answer: '1:15:00',
      }),
      onSolved,
    );
    expect(choiceLabels()).toEqual(['1 giờ 15 phút', '0 giây', 'một tiếng rưỡi']);
    expectWrongThenRight(onSolved, 'một tiếng rưỡi', '1:15:00');
  });
});
