// @vitest-environment node
import { displayUrl } from './displayUrl';

test.each([
  ['https://www.quillamo.vn/', 'quillamo.vn'],
  ['http://quillamo.vn/ho-tro/', 'quillamo.vn/ho-tro'],
  ['https://quillamo.vn/a//', 'quillamo.vn/a/'],
  ['www.quillamo.vn', 'quillamo.vn'],
  ['ftp://www.x.vn/', 'ftp://www.x.vn'],
  ['mailto:hotro@quillamo.vn', 'mailto:hotro@quillamo.vn'],
])('displayUrl(%s) is %s', (url, shown) => {
  expect(displayUrl(url)).toBe(shown);
});
