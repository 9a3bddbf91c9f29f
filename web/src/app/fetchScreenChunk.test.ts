import { fetchScreenChunk, SCREEN_CHUNK_LIST_ID } from './fetchScreenChunk';

function listChunks(files: Record<string, string>) {
  const block = document.createElement('script');
  block.type = 'application/json';
  block.id = SCREEN_CHUNK_LIST_ID;
  block.textContent = JSON.stringify(files);
  document.head.append(block);
}

const preloads = () => [...document.head.querySelectorAll<HTMLLinkElement>('link')];

afterEach(() => document.head.replaceChildren());

test('a listed chunk is fetched as a module, not run, and settles with its fetch', async () => {
  listChunks({ ShopScreen: './assets/ShopScreen-abc.js', MeoScreen: './assets/MeoScreen-def.js' });
  const load = vi.fn(() => Promise.resolve());

  const fetched = fetchScreenChunk('ShopScreen', load);
  const failed = fetchScreenChunk('MeoScreen', load);
  const [shop, meo] = preloads();
  expect(preloads().map((link) => [link.rel, link.getAttribute('href')])).toEqual([
    ['modulepreload', './assets/ShopScreen-abc.js'],
    ['modulepreload', './assets/MeoScreen-def.js'],
  ]);
  shop!.dispatchEvent(new Event('load'));
  meo!.dispatchEvent(new Event('error'));

  await expect(fetched).resolves.toBeUndefined();
  await expect(failed).rejects.toThrow('./assets/MeoScreen-def.js was not fetched');
  expect(load).not.toHaveBeenCalled();
});

test('without the list, or for a chunk it does not name, the module is loaded outright', async () => {
  const load = vi.fn(() => Promise.resolve('module'));
  await expect(fetchScreenChunk('ShopScreen', load)).resolves.toBe('module');
  listChunks({ MeoScreen: './assets/MeoScreen-def.js' });
  await expect(fetchScreenChunk('ShopScreen', load)).resolves.toBe('module');
  expect(load).toHaveBeenCalledTimes(2);
  expect(preloads().filter((link) => link.rel === 'modulepreload')).toEqual([]);
});
