import { render, screen } from '@testing-library/react';
import { FailureText, NETWORK_FAILURE_TEXT } from './FailureText';

test('a network failure reads as the Vietnamese sentence with the technical text below', () => {
  const technical =
    'error sending request for url (https://content.example/catalog.json): Could not resolve host';
  render(<FailureText text={technical} />);
  expect(screen.getByText(NETWORK_FAILURE_TEXT)).toBeTruthy();
  expect(screen.getByText(technical).className).toContain('text-gray-500');
});

test('any other failure is shown as it is', () => {
  const { container } = render(<FailureText text="Gói g1 hỏng" />);
  expect(container.textContent).toBe('Gói g1 hỏng');
});
