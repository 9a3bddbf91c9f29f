import { screen, within } from '@testing-library/react';

/**
 * How a line that comes and goes stands in its status region: 'shown', or
 * 'kept' (hidden in its place, so the keys around it stay put). A line gone
 * from the page fails here.
 */
export function lineStanding(text: string): 'shown' | 'kept' {
  const line = within(screen.getByRole('status')).getByText(text);
  return getComputedStyle(line).visibility === 'hidden' ? 'kept' : 'shown';
}
