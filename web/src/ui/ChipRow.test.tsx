import { render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { GradeChips } from './ChipRow';

test('grade chips: six in order, the selected one pressed, a tap reports its grade', async () => {
  const onSelect = vi.fn();
  render(<GradeChips selected={3} onSelect={onSelect} />);
  const chips = screen.getAllByRole('button');
  expect(chips.map((c) => c.textContent)).toEqual([
    'Tất cả',
    'Lớp 1',
    'Lớp 2',
    'Lớp 3',
    'Lớp 4',
    'Lớp 5',
  ]);
  expect(chips.map((c) => c.getAttribute('aria-pressed'))).toEqual([
    'false',
    'false',
    'false',
    'true',
    'false',
    'false',
  ]);
  expect(chips[3]!.style.background).toBe('var(--color-violet-deep)');
  await userEvent.click(screen.getByText('Tất cả'));
  expect(onSelect).toHaveBeenCalledWith('all');
});
