// @vitest-environment node
import { resolveContentServerBaseUrl } from './contentServerBaseUrl';

test.each([
  ['', null, undefined, ''],
  ['', null, '', ''],
  ['', null, 'https://build.example', 'https://build.example'],
  ['', 'http://127.0.0.1:9000', 'https://build.example', 'http://127.0.0.1:9000'],
  ['?contentServer=http%3A%2F%2F127.0.0.1%3A8000', 'x', 'y', 'http://127.0.0.1:8000'],
])('query %j, stored %j, build %j -> %j', (search, stored, build, expected) => {
  expect(resolveContentServerBaseUrl(search, stored, build)).toBe(expected);
});
