// Taps on choice buttons by the value they carry, for the tests of the
// renderers whose choices are pictures or formatted values.
import { fireEvent, screen } from '@testing-library/react';
import { advance } from './lessonTestKit';

export const choiceButtons = (): HTMLButtonElement[] => [
  ...document.querySelectorAll<HTMLButtonElement>('button[data-value]'),
];

export const choiceValues = (): string[] => choiceButtons().map((b) => b.dataset.value ?? '');

export const choiceLabels = (): string[] => choiceButtons().map((b) => b.textContent ?? '');

export function tapValue(value: string | number): void {
  const button = choiceButtons().find((b) => b.dataset.value === String(value));
  if (!button) throw new Error(`no choice carries ${value}: ${choiceValues().join(', ')}`);
  fireEvent.click(button);
}

/**
 * Taps a wrong choice, then the right one, then the wrong one again, and
 * checks the answer cycle: "wrong", then "correct" with every choice locked,
 * and `onSolved(false)` once, 900 ms after the right tap.
 */
export function expectWrongThenRight(
  onSolved: ReturnType<typeof vi.fn>,
  wrong: string | number,
  right: string | number,
): void {
  tapValue(wrong);
  expect(screen.getByText('🤔 Thử lại nhé')).toBeTruthy();
  tapValue(right);
  expect(screen.getByText('🎉 Giỏi quá!')).toBeTruthy();
  expect(choiceButtons().every((b) => b.disabled)).toBe(true);
  fireEvent.click(choiceButtons().find((b) => b.dataset.value === String(wrong))!);
  advance(899);
  expect(onSolved).not.toHaveBeenCalled();
  advance(1);
  expect(onSolved).toHaveBeenCalledExactlyOnceWith(false);
  advance(2000);
  expect(onSolved).toHaveBeenCalledTimes(1);
}
