import { render } from '@testing-library/react';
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
