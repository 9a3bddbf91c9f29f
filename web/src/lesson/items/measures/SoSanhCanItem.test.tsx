import { screen } from '@testing-library/react';
import { choiceValues, expectWrongThenRight } from '../../testing/choiceTests';
import { makeItem, renderItem, setUpItemTests } from '../../testing/lessonTestKit';
import { SoSanhCanItem } from './SoSanhCanItem';

vi.mock('../../../bridge');
vi.mock('../../audio');

setUpItemTests();

const item = makeItem('so_sanh_can', {
  kg_a: 3,
  kg_b: 7,
  max_kg: 10,
  options: ['Túi gạo', 'Quả dưa'],
  answer: 'Quả dưa',
});

describe('SoSanhCanItem', () => {
  it('keeps scale A on the left with the first label, whatever the randomness', () => {
    renderItem(SoSanhCanItem, item);
    expect(choiceValues()).toEqual(['Túi gạo', 'Quả dưa']);
    const needles = screen.getAllByTestId('dial-needle').map((n) => n.style.transform);
    expect(needles).toEqual(['rotate(96deg)', 'rotate(224deg)']);
    expect(screen.getAllByTestId('dial-scale')[0]!.style.width).toBe('130px');
  });

  it('answers with the label of the tapped scale', () => {
    const onSolved = vi.fn();
    renderItem(SoSanhCanItem, item, onSolved);
    expectWrongThenRight(onSolved, 'Túi gạo', 'Quả dưa');
  });
});
