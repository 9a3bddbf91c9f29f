import { readFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import DOMPurify from 'dompurify';
import { sanitizeSvg, type SvgLibraryEntry } from './svgLibrary';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../../..');
const circle = '<circle r="4"></circle>';
const around = (payload: string) =>
  `<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink">${payload}${circle}</svg>`;

describe('sanitizeSvg', () => {
  it.each([
    ['a style element', '<style>@import url(http://evil/a.css); circle { fill: red }</style>'],
    ['a foreignObject', '<foreignObject><iframe src="http://evil/"></iframe></foreignObject>'],
    ['an outside href', '<image href="http://evil/a.png" width="4"></image>'],
    ['an outside xlink:href', '<a xlink:href="http://evil/"><rect width="4"></rect></a>'],
    ['url() in fill', '<rect fill="url(http://evil/p.svg#g)" width="4"></rect>'],
    ['an unclosed url() in filter', '<rect filter="url(http://evil/f.svg#f" width="4"></rect>'],
    ['a url() in a style attribute', `<rect style="fill: url('//evil/p')" width="4"></rect>`],
    ['a quoted path ending in a fragment', `<rect fill="url('&quot;#a')" width="4"></rect>`],
    [
      'image-set() in a style attribute',
      `<rect style="background: image-set('http://evil/a' 1x)"></rect>`,
    ],
    ['a CSS escape spelling url()', '<rect style="fill: \\75 rl(http://evil/)"></rect>'],
    ['a data: URL', '<filter id="f"><feImage href="data:image/svg+xml,<svg/>"></feImage></filter>'],
    ['a javascript: URL', '<a href="javascript:alert(1)"><rect width="4"></rect></a>'],
  ])('drops %s and keeps the rest of the drawing', (_, payload) => {
    const clean = sanitizeSvg(around(payload));
    expect(clean).not.toMatch(/evil|javascript:|data:|<style|foreignobject|iframe|&quot;/i);
    expect(clean).toContain(circle);
  });

  const asBefore = (markup: string) =>
    DOMPurify.sanitize(markup, { USE_PROFILES: { svg: true, svgFilters: true } });

  it('keeps references to the drawing itself', () => {
    const markup = around(
      '<defs><linearGradient id="g"><stop offset="0" stop-color="rgb(1, 2, 3)"></stop></linearGradient>' +
        '<linearGradient id="h" href="#g" xlink:href="#g"></linearGradient>' +
        '<filter id="f"><feGaussianBlur stdDeviation="1"></feGaussianBlur></filter></defs>' +
        `<rect fill="url(#g)" filter="url('#f')" stroke="url( &quot;#h&quot; )" ` +
        'transform="translate(1 2) rotate(3)" style="opacity: 0.5; fill: url(#h)" width="4"></rect>',
    );
    expect(sanitizeSvg(markup)).toBe(asBefore(markup));
    expect(sanitizeSvg(markup)).toContain('xlink:href="#g"');
  });

  it('leaves every drawing of the sample library as it was', () => {
    const library = JSON.parse(
      readFileSync(path.join(root, 'content/sample/common/svg-library.json'), 'utf8'),
    ) as SvgLibraryEntry[];
    expect(library.length).toBeGreaterThan(0);
    for (const entry of library) expect(sanitizeSvg(entry.svg)).toBe(asBefore(entry.svg));
  });
});
