import { fireEvent, render, screen } from '@testing-library/react';
import { useExperienceStore } from '../../stores/experienceStore';
import { FeedbackStrip } from './FeedbackStrip';

const playSoundOnce = vi.hoisted(() => vi.fn());
vi.mock('../audio', () => ({ playSoundOnce }));

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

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

describe('a changed message', () => {
  const WRONG = '🤔 Thử lại nhé';
  const RIGHT = '🎉 Giỏi quá!';

  test('the first one comes in at once', () => {
    const view = render(<FeedbackStrip state="idle" />);
    view.rerender(<FeedbackStrip state="wrong" />);
    screen.getByText(WRONG);
    expect(view.container.querySelectorAll('p')).toHaveLength(1);
  });

  test('the praise shows at once over the fading old message, and stays', () => {
    const view = render(<FeedbackStrip state="wrong" hint="đếm lại" />);
    view.rerender(<FeedbackStrip state="correct" />);
    const old = screen.getByText('🤔 Thử lại nhé — đếm lại');
    expect(old.getAttribute('aria-hidden')).toBe('true');
    expect(old.className).toContain('feedback-fade-out');
    const praise = screen.getByText(RIGHT);
    expect(praise.getAttribute('aria-hidden')).toBeNull();
    expect(praise.className).toContain('feedback-grow-in');
    // Drawn after the old one, so on top of it in the shared cell.
    expect(old.compareDocumentPosition(praise) & Node.DOCUMENT_POSITION_FOLLOWING).toBeTruthy();
    expect(screen.getByRole('status').textContent).toContain(RIGHT);

    fireEvent.animationEnd(old);
    expect(screen.queryByText('🤔 Thử lại nhé — đếm lại')).toBeNull();
    // The same element: its entrance is not played again.
    expect(screen.getByText(RIGHT)).toBe(praise);
    vi.advanceTimersByTime(5000);
    expect(screen.getByText(RIGHT)).toBe(praise);
  });

  test('a message gone to nothing fades out too', () => {
    const view = render(<FeedbackStrip state="wrong" />);
    view.rerender(<FeedbackStrip state="idle" />);
    const old = screen.getByText(WRONG);
    expect(old.getAttribute('aria-hidden')).toBe('true');
    fireEvent.animationEnd(old);
    expect(screen.queryByText(WRONG)).toBeNull();
  });

  test('a message back while it fades is shown once', () => {
    const view = render(<FeedbackStrip state="wrong" />);
    view.rerender(<FeedbackStrip state="idle" />);
    view.rerender(<FeedbackStrip state="wrong" />);
    expect(screen.getAllByText(WRONG)).toHaveLength(1);
    expect(screen.getByText(WRONG).getAttribute('aria-hidden')).toBeNull();
  });
});
