import { act, render, screen } from '@testing-library/react';
import { useDataUrl } from './useDataUrl';

const pending = new Map<string, (r: Response) => void>();
beforeEach(() => {
  pending.clear();
  vi.stubGlobal('fetch', (url: string) => new Promise((resolve) => pending.set(url, resolve)));
});
afterEach(() => vi.unstubAllGlobals());

function Shown({ url }: { url: string | null }) {
  return <p>{useDataUrl(url) ?? 'none'}</p>;
}
const answer = (url: string, text: string) =>
  act(async () =>
    pending.get(url)!(new Response(text, { headers: { 'Content-Type': 'image/x' } })),
  );

test('a new URL keeps the old picture until its own answer; a stale answer is dropped', async () => {
  const { rerender } = render(<Shown url="a" />);
  expect(screen.getByText('none')).toBeTruthy();
  await answer('a', 'A');
  expect(screen.getByText('data:image/x;base64,QQ==')).toBeTruthy();
  rerender(<Shown url="b" />);
  rerender(<Shown url="c" />);
  expect(screen.getByText('data:image/x;base64,QQ==')).toBeTruthy();
  await answer('c', 'C');
  await answer('b', 'B');
  expect(screen.getByText('data:image/x;base64,Qw==')).toBeTruthy();
  rerender(<Shown url={null} />);
  expect(screen.getByText('none')).toBeTruthy();
});
