import { act, render, screen } from '@testing-library/react';
import { useExperienceStore } from '../../stores/experienceStore';
import { FEEDBACK_FADE_MS, FeedbackStrip } from './FeedbackStrip';

const playSoundOnce = vi.hoisted(() => vi.fn());
vi.mock('../audio', () => ({ playSoundOnce }));

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

test('a changed message fades out before the new one comes in', () => {
  const view = render(<FeedbackStrip state="idle" />);
  view.rerender(<FeedbackStrip state="wrong" hint="đếm lại" />);
  const wrong = screen.getByText('🤔 Thử lại nhé — đếm lại');
  expect(wrong.className).toContain('opacity-100');

  view.rerender(<FeedbackStrip state="correct" />);
  expect(wrong.className).toContain('opacity-0');
  expect(screen.queryByText('🎉 Giỏi quá!')).toBeNull();
  act(() => vi.advanceTimersByTime(FEEDBACK_FADE_MS));
  expect(screen.queryByText(/Thử lại nhé/)).toBeNull();
  expect(screen.getByText('🎉 Giỏi quá!').className).toContain('opacity-100');
});

test('the sound of a state stops when the strip goes with its screen', () => {
  const stop = vi.fn();
  playSoundOnce.mockReturnValue(stop);
  useExperienceStore.setState({ sfx: { correct: 'correct.wav', wrong: null, celebrate: null } });
  const view = render(<FeedbackStrip state="idle" />);
  view.rerender(<FeedbackStrip state="correct" />);
  expect(playSoundOnce).toHaveBeenCalledTimes(1);
  view.unmount();
  expect(stop).toHaveBeenCalled();
});
