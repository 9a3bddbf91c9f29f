import { render } from '@testing-library/react';
import { stubCanvas } from '../../testing/canvasStub';
import { CertificateSvg } from './CertificateSvg';
import { inlineCssVariables, NO_CANVAS, NO_PNG, SVG_LOAD_FAILED, svgToPngBase64 } from './svgToPng';

beforeEach(() => {
  document.documentElement.style.setProperty('--color-sun', ' #ef9f27 ');
  document.documentElement.style.setProperty('--color-coral', '#d85a30');
});
afterEach(() => {
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

const drawing = (childName = 'Na') =>
  render(
    <CertificateSvg
      childName={childName}
      grade={2}
      starsInGrade={9}
      dateStr="05/03/2026"
      avatarSrc={null}
      mascotSrc={null}
    />,
  ).container.querySelector('svg')!;

test('colour references take the page values in the copy; the shown drawing keeps them', () => {
  const svg = drawing();
  const copy = inlineCssVariables(svg);
  expect(copy.querySelectorAll('rect')[1]!.getAttribute('stroke')).toBe('#ef9f27');
  expect(svg.querySelectorAll('rect')[1]!.getAttribute('stroke')).toBe('var(--color-sun)');
  // A variable the page does not define is left as it was.
  expect(copy.querySelector('[fill="var(--color-mint)"]')).not.toBeNull();
});

test('a name holding "<", "&" and "#" is serialised as text and drawn at twice the size', async () => {
  const canvas = stubCanvas();
  const svg = drawing('<Bé & Bi #1>');
  expect(await svgToPngBase64(svg)).toBe('iVBORw0KGgo=');
  const source = canvas.loaded[0]!;
  const prefix = 'data:image/svg+xml;charset=utf-8,';
  expect(source.startsWith(prefix)).toBe(true);
  expect(source).not.toContain('#');
  const parsed = new DOMParser().parseFromString(
    decodeURIComponent(source.slice(prefix.length)),
    'image/svg+xml',
  );
  expect(parsed.querySelector('parsererror')).toBeNull();
  const texts = [...parsed.querySelectorAll('text')].map((t) => t.textContent);
  expect(texts).toContain('<Bé & Bi #1>');
  expect(parsed.querySelector('[fill="#d85a30"]')?.textContent).toBe('<Bé & Bi #1>');
  expect(canvas.drawn).toEqual([{ width: 1200, height: 920, fill: '#ffffff' }]);
});

test.each([
  ['the drawing does not load', { imageFails: true }, SVG_LOAD_FAILED],
  ['no 2D context', { noContext: true }, NO_CANVAS],
  ['a canvas that cannot encode', { dataUrl: 'data:,' }, NO_PNG],
  ['a PNG without payload', { dataUrl: 'data:image/png;base64,' }, NO_PNG],
  ['another format', { dataUrl: 'data:image/jpeg;base64,AAAA' }, NO_PNG],
])('%s fails with its message', async (_, options, message) => {
  stubCanvas(options);
  await expect(svgToPngBase64(drawing())).rejects.toThrow(message);
});
