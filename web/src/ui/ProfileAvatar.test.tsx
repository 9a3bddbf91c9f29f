import { render } from '@testing-library/react';
import { ProfileAvatar } from './ProfileAvatar';

vi.mock('../bridge');

test.each([
  [
    'a stored picture',
    'http://asset.localhost/0123abcd/%2Fd%2Fp1.png?v=3',
    'asset://localhost/%2Fd%2Fp1.png?v=3',
  ],
  ['a record naming no picture file', 'https://example.com/p1.png', null],
  ['no picture', null, null],
])('%s: the picture drawn, else the stand-in', (_, avatar, src) => {
  const { container } = render(<ProfileAvatar avatar={avatar} size={56} />);
  expect(container.querySelector('img')?.getAttribute('src') ?? null).toBe(src);
  expect(container.textContent).toBe(src ? '' : '🙂');
});
