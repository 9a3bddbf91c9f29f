import { render, screen } from '@testing-library/react';
import { readFailure } from '../lib/failureKind';
import { FailureText } from './FailureText';

test.each([
  'error reading a body from connection: transfer closed with 357239 bytes remaining to read',
  'Gói g1 hỏng',
])('the Vietnamese sentence first, the technical text small and grey below: %s', (technical) => {
  const { container } = render(<FailureText text={technical} />);
  const sentence = readFailure(technical).sentence;
  expect(container.textContent).toBe(sentence + technical);
  expect(screen.getByText(sentence).className).not.toContain('text-gray-600');
  expect(screen.getByText(technical).className).toContain('text-gray-600');
});
