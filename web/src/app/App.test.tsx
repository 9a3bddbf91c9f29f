import { render, screen } from '@testing-library/react';
import { App } from './App';

test('mounts', () => {
  render(<App />);
  expect(screen.getByRole('heading')).toBeTruthy();
});
