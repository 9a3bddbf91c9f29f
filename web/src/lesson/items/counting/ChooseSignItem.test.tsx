import { fireEvent, screen } from '@testing-library/react';
import { advance, makeItem, renderItem, setUpItemTests } from '../../testing/lessonTestKit';
import { ChooseSignItem } from './ChooseSignItem';
import { signPromptLayout } from './signPrompt';

vi.mock('../../../bridge');
vi.mock('../../audio');

setUpItemTests();

describe('ChooseSignItem', () => {
  it('keeps a wrong sign in the slot until the next tap, with the hint', () => {
    const onSolved = vi.fn();
    const item = makeItem('choose_sign', {
      prompt: '7 … 5',
      options: ['<', '>', '='],
      answer: '>',
      hint: 'Đếm lại nhé',
    });
    renderItem(ChooseSignItem, item, onSolved);
    expect(screen.getByTestId('sign-slot').textContent).toBe('?');
    fireEvent.click(screen.getByRole('button', { name: '<' }));
    advance(1000);
    expect(screen.getByTestId('sign-slot').textContent).toBe('<');
    expect(screen.getByText('🤔 Thử lại nhé — Đếm lại nhé')).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: '>' }));
    expect(screen.getByTestId('sign-slot').textContent).toBe('>');
    advance(900);
    expect(onSolved).toHaveBeenCalledExactlyOnceWith(false);
  });

  it('offers the answer when the options lack it', () => {
    renderItem(
      ChooseSignItem,
      makeItem('choose_sign', { prompt: '3 ... 3', options: ['<', '>'], answer: '=' }),
    );
    expect(screen.getByRole('button', { name: '=' })).toBeTruthy();
  });

  it.each([
    ['7 … 5', 'row', 'text-4xl'],
    ['1 m 25 cm … 125 cm và 5 mm', 'row', 'text-2xl'],
    ['1 m 25 cm … 12 dm 5 cm', 'row', 'text-3xl'],
    ['125000 + 37000 … 162000 + 10', 'column', 'text-3xl'],
    ['3 tấn 5 tạ 20 kg … 3520 kg và 1 tạ 5 kg', 'column', 'text-2xl'],
  ])('lays out %j as a %s', (prompt, direction, textClass) => {
    expect(signPromptLayout(prompt)).toMatchObject({ direction, textClass });
  });

  it('groups long numbers on both sides', () => {
    expect(signPromptLayout('12500 ... 300')).toMatchObject({ left: '12.500', right: '300' });
  });
});
