// @vitest-environment node
import { fakeHost } from '../bridge/fake';
import * as urls from './contentUrls';
import { fetchJsonCatalog } from './fetchJsonCatalog';
import { moneyImageExists, probeLessonAssets } from './probeLessonAssets';

vi.mock('../bridge');
afterEach(() => vi.unstubAllGlobals());

test.each([
  [urls.lessonUrl('g2-1.1'), '/lessons/g2-1.1.json'],
  [urls.lessonAudioUrl('1.1', 2, 3), '/assets/audio/1.1/2-3.opus'],
  [urls.lessonImageUrl('1.1', 2, 3), '/assets/images/1.1/2-3.jpg'],
  [urls.lessonImageUrl('1.1', 2, 3, 0), '/assets/images/1.1/2-3-0.jpg'],
  [urls.moneyImageUrl(5000), '/assets/money/5000.jpg'],
  [urls.shopItemImageUrl('sky', 'background'), '/assets/shop/sky.jpg'],
  [urls.shopItemImageUrl('cap', 'look'), '/assets/shop/cap.png'],
  [urls.shopItemImageUrl('cat', 'pet'), '/assets/shop/cat.png'],
  [urls.shopCatalogUrl(), '/shop.json'],
  [urls.svgLibraryUrl(), '/svg-library.json'],
  [urls.meoCatalogUrl(), '/meo.json'],
  [urls.storiesCatalogUrl(), '/stories.json'],
  [urls.appConfigUrl(), '/app-config.json'],
  [urls.contentUrl('no/slash.png'), '/no/slash.png'],
])('%s ends in %s after the base', (url, path) => {
  expect(url).toBe(`zeb://localhost${path}`);
});

test('the probes ask the host for the picture (with n) and the clip (never with n)', async () => {
  fakeHost.reset();
  fakeHost.handle(
    'content_asset_exists',
    ({ logicalPath }) => logicalPath === 'assets/images/s/1-2-4.jpg',
  );
  expect(await probeLessonAssets('s', 1, 2, 4)).toEqual({ hasImage: true, hasAudio: false });
  expect(fakeHost.calls().map((c) => c.args.logicalPath)).toEqual([
    'assets/images/s/1-2-4.jpg',
    'assets/audio/s/1-2.opus',
  ]);
  expect(await moneyImageExists(200)).toBe(false);
  expect(fakeHost.calls().at(-1)!.args).toEqual({ logicalPath: 'assets/money/200.jpg' });
});

test.each([
  ['an array', () => new Response('[1,2]'), [1, 2]],
  ['an object', () => new Response('{"a":1}'), []],
  ['a 404', () => new Response('[1]', { status: 404 }), []],
  ['bad JSON', () => new Response('[1,'), []],
  ['a network failure', () => Promise.reject(new TypeError('offline')), []],
])('a catalog answering %s reads as %j', async (_, answer, expected) => {
  const fetchMock = vi.fn(async () => answer());
  vi.stubGlobal('fetch', fetchMock);
  expect(await fetchJsonCatalog('zeb://localhost/shop.json', { now: () => 42 })).toEqual(expected);
  expect(fetchMock).toHaveBeenCalledWith('zeb://localhost/shop.json?v=42');
});
