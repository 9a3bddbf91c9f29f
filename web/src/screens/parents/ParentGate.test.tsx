import { render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { lineStanding } from '../../testing/reservedLines';
import { EnvironmentContext } from '../../ui/environment';
import { ParentScreen } from './ParentScreen';

vi.mock('../../bridge');

/** A source whose draws give the numbers listed (each from 10 to 30). */
const drawing = (...numbers: number[]) => {
  let i = 0;
  return () => (numbers[i++ % numbers.length]! - 10) / 21;
};

function showParents(random: () => number) {
  return render(
    <EnvironmentContext.Provider value={{ random, clock: { now: () => 0 } }}>
      <ParentScreen onBack={vi.fn()} baseUrl="http://127.0.0.1:1" />
    </EnvironmentContext.Provider>,
  );
}
const field = () => screen.getByRole('spinbutton', { name: 'Đáp số' });
const answer = async (text: string) => {
  await userEvent.clear(field());
  if (text) await userEvent.type(field(), text);
  await userEvent.click(screen.getByRole('button', { name: 'Vào' }));
};
const wrongLine = () => lineStanding('Chưa đúng, thử lại nhé.');
const unlocked = () => screen.queryByRole('heading', { name: '👪 Phụ huynh' }) !== null;

test.each([
  ['30', true],
  ['030', true],
  ['', false],
  ['31', false],
])('10 + 10 + 10: the answer %j unlocks: %s', async (text, opens) => {
  showParents(drawing(10));
  expect(screen.getByText('10 + 10 + 10 = ?')).toBeTruthy();
  expect(document.activeElement).toBe(field());
  expect(wrongLine()).toBe('kept');
  await answer(text);
  expect(unlocked()).toBe(opens);
  if (!opens) {
    expect(wrongLine()).toBe('shown');
    expect(field().style.border).toBe('2px solid var(--color-coral)');
  }
});

test('a wrong answer keeps the numbers; typing clears the mark; Enter submits', async () => {
  showParents(drawing(12, 25, 17, 30, 30, 30));
  await answer('1');
  expect(screen.getByText('12 + 25 + 17 = ?')).toBeTruthy();
  await userEvent.type(field(), '2');
  expect(wrongLine()).toBe('kept');
  await userEvent.clear(field());
  await userEvent.type(field(), '54{Enter}');
  expect(unlocked()).toBe(true);
});

test('each visit draws new numbers', () => {
  const random = drawing(12, 25, 17, 30, 11, 20);
  const { unmount } = showParents(random);
  expect(screen.getByText('12 + 25 + 17 = ?')).toBeTruthy();
  unmount();
  showParents(random);
  expect(screen.getByText('30 + 11 + 20 = ?')).toBeTruthy();
});

test('Escape leaves the gate the way its back button does', async () => {
  const onBack = vi.fn();
  render(
    <EnvironmentContext.Provider value={{ random: drawing(10), clock: { now: () => 0 } }}>
      <ParentScreen onBack={onBack} baseUrl="http://127.0.0.1:1" />
    </EnvironmentContext.Provider>,
  );
  expect(document.activeElement).toBe(field());
  await userEvent.keyboard('{Escape}');
  expect(onBack).toHaveBeenCalledOnce();
});
