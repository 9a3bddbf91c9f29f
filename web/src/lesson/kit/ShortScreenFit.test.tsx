import { act, render, screen } from '@testing-library/react';
import { WithStorageBanners } from '../../app/StorageBanners';
import { useStorageStatusStore } from '../../stores/keeping/storageStatusStore';
import { fitScale, MIN_FIT_SCALE, ShortScreenFit, tapFloor } from './ShortScreenFit';

// jsdom lays nothing out: the window, the banners' box and the item are given
// sizes here. The item is 700 px high and starts 80 px below the room's top.
const ITEM_HEIGHT = 700;
const ITEM_BELOW_ROOM_TOP = 80;
const BANNER_HEIGHT = 240;

function layOut(windowHeight: number, buttonSide = 0) {
  const inArea = (element: Element) => element.closest('[data-screen-area]');
  const banners = () => (useStorageStatusStore.getState().saving === 'ok' ? 0 : BANNER_HEIGHT);
  vi.stubGlobal('innerHeight', windowHeight);
  vi.spyOn(HTMLElement.prototype, 'offsetHeight', 'get').mockImplementation(function (
    this: HTMLElement,
  ) {
    if (this.tagName === 'BUTTON') return buttonSide;
    return this.dataset.testid === 'short-screen-fit' ? ITEM_HEIGHT : 0;
  });
  vi.spyOn(HTMLElement.prototype, 'offsetWidth', 'get').mockImplementation(function (
    this: HTMLElement,
  ) {
    return this.tagName === 'BUTTON' ? buttonSide : 0;
  });
  vi.spyOn(Element.prototype, 'clientHeight', 'get').mockImplementation(function (this: Element) {
    return this.hasAttribute('data-screen-area') ? windowHeight - banners() : 0;
  });
  vi.spyOn(Element.prototype, 'getBoundingClientRect').mockImplementation(function (this: Element) {
    const top = this.hasAttribute('data-screen-area')
      ? banners()
      : inArea(this) !== null
        ? banners() + ITEM_BELOW_ROOM_TOP
        : 0;
    return DOMRect.fromRect({ x: 0, y: top, width: 0, height: 0 });
  });
}

beforeEach(() => {
  vi.stubGlobal(
    'ResizeObserver',
    class {
      observe() {}
      disconnect() {}
    },
  );
});

afterEach(() => {
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
  useStorageStatusStore.setState({ saving: 'ok' });
});

/** A lesson item with its check button, in the page's frame below the storage banners. */
const renderItemBelowBanners = () =>
  render(
    <WithStorageBanners>
      <ShortScreenFit>
        <button type="button">Kiểm tra</button>
      </ShortScreenFit>
    </WithStorageBanners>,
  );

const scaleShown = () => {
  const transform = screen.getByTestId('short-screen-fit').style.transform;
  return transform === '' ? 1 : Number(/scale\(([\d.]+)\)/.exec(transform)?.[1]);
};

test.each([
  ['a tall window', 900, 'ok', 1],
  ['a window of 1200x800', 800, 'ok', 1],
  ['a short window', 700, 'ok', (700 - 16 - ITEM_BELOW_ROOM_TOP) / ITEM_HEIGHT],
  [
    'a window of 1200x800 with the disk-full banner',
    800,
    'disk_full',
    (800 - BANNER_HEIGHT - 16 - ITEM_BELOW_ROOM_TOP) / ITEM_HEIGHT,
  ],
  [
    'the smallest window with the disk-full banner',
    640,
    'disk_full',
    (640 - BANNER_HEIGHT - 16 - ITEM_BELOW_ROOM_TOP) / ITEM_HEIGHT,
  ],
] as const)('%s: the item is scaled to the room below the banners', (_, height, saving, scale) => {
  layOut(height);
  useStorageStatusStore.setState({ saving });
  renderItemBelowBanners();
  expect(scaleShown()).toBeCloseTo(scale, 5);
});

test('the smallest window with the disk-full banner: the item stays large enough to tap its 64 px button', () => {
  layOut(640, 64);
  useStorageStatusStore.setState({ saving: 'disk_full' });
  renderItemBelowBanners();
  expect(scaleShown()).toBeCloseTo(44 / 64, 5);
});

test('a banner that comes while the item shows scales it down', () => {
  layOut(800);
  let resized = () => undefined as void;
  vi.stubGlobal(
    'ResizeObserver',
    class {
      constructor(callback: () => void) {
        resized = callback;
      }
      observe() {}
      disconnect() {}
    },
  );
  renderItemBelowBanners();
  expect(scaleShown()).toBe(1);
  act(() => useStorageStatusStore.setState({ saving: 'disk_full' }));
  act(() => resized());
  expect(scaleShown()).toBeLessThan(1);
});

test.each([
  ['a room as tall as the box', 500, 500, 1],
  ['a taller room', 500, 900, 1],
  ['a room of four fifths', 500, 400, 0.8],
  ['a room of nothing', 500, 0, MIN_FIT_SCALE],
  ['a negative room', 500, -120, MIN_FIT_SCALE],
  ['a tiny room', 500, 1, MIN_FIT_SCALE],
  ['a room under the floor', 500, 150, MIN_FIT_SCALE],
  ['an unmeasured room', 500, NaN, 1],
  ['an endless room', 500, Infinity, 1],
  ['a box not laid out yet', 0, 400, 1],
  ['an unmeasured box', NaN, 400, 1],
])('fitScale, %s: a box of %d px in %d px is drawn at %f', (_, natural, room, scale) => {
  expect(fitScale(natural, room)).toBeCloseTo(scale, 5);
});

test.each([
  ['no tap target', [], MIN_FIT_SCALE],
  ['a speaker of 64 px beside buttons of 80', [80, 64, 158], 44 / 64],
  ['only large targets', [200, 150], MIN_FIT_SCALE],
  ['a target already under 44 px, which no scale mends', [30, 80], 44 / 80],
])('tapFloor, %s', (_, sides, floor) => {
  expect(tapFloor(sides)).toBeCloseTo(floor, 5);
});
