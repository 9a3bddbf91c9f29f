import { act, fireEvent, render, screen } from '@testing-library/react';
import { doubleClickMs, fakeHost } from '../../bridge/fake';
import { onFakeClock, pressingUser, withGestureGuard } from '../../testing/presses';
import { installSpeechStub, type SpokenUtterance } from '../../testing/speechStub';
import { readStory, storyPageDurationMs } from './story';
import { StoryReader } from './StoryReader';

vi.mock('../../bridge');

const PAGES = ['Trang một.', 'Trang hai.', 'Trang ba.'];
const story = (pages: unknown = PAGES.map((text) => ({ text }))) =>
  readStory({ id: 'abc', title: 'Vườn cam', pages }, 0);

let spoken: SpokenUtterance[];
let heads: { url: string; answer: (type: string | null) => void }[];

onFakeClock();
beforeEach(() => {
  fakeHost.reset();
  fakeHost.handle('content_asset_exists', () => false);
  ({ spoken } = installSpeechStub());
  heads = [];
  vi.stubGlobal(
    'fetch',
    (url: string) =>
      new Promise<Response>((resolve) =>
        heads.push({
          url,
          answer: (type) =>
            resolve(new Response(null, type ? { headers: { 'content-type': type } } : {})),
        }),
      ),
  );
});
afterEach(() => vi.unstubAllGlobals());

const pass = (ms: number) => act(() => vi.advanceTimersByTimeAsync(ms));
const pageLine = () => screen.getByText(/^Trang \d+\/\d+$/).textContent;
const click = (name: string) => act(() => fireEvent.click(screen.getByRole('button', { name })));

async function open(pages?: unknown) {
  const onDone = vi.fn();
  const view = render(<StoryReader story={story(pages)} onDone={onDone} />);
  await pass(0);
  return { onDone, ...view };
}

test('a narration end turns the page 900 ms later, once; the new page narrates and times itself', async () => {
  await open();
  expect(pageLine()).toBe('Trang 1/3');
  expect(spoken.map((u) => u.text)).toEqual(['Trang một.']);
  act(() => spoken[0]!.end());
  await pass(899);
  expect(pageLine()).toBe('Trang 1/3');
  await pass(1);
  expect(pageLine()).toBe('Trang 2/3');
  expect(spoken.map((u) => u.text)).toEqual(['Trang một.', 'Trang hai.']);
  // The page timer of page 2 runs from its own start.
  await pass(storyPageDurationMs(PAGES[1]!, 1) - 1);
  expect(pageLine()).toBe('Trang 2/3');
  await pass(1);
  expect(pageLine()).toBe('Trang 3/3');
});

test('"Trang sau →" inside the 900 ms window turns exactly one page', async () => {
  await open();
  act(() => spoken[0]!.end());
  await pass(500);
  click('Trang sau →');
  expect(pageLine()).toBe('Trang 2/3');
  await pass(900);
  expect(pageLine()).toBe('Trang 2/3');
});

describe('a page turn turns one page per press', () => {
  withGestureGuard();
  const button = (name: string) => screen.getByRole('button', { name });
  const doubleClicking = () => {
    const user = pressingUser();
    return (target: HTMLElement) =>
      user.pointer({ keys: '[MouseLeft]', target, coords: { clientX: 300, clientY: 500 } });
  };

  // The pages shown: first, after the double-click, after a press of its own.
  test.each([
    ['Trang sau →', ['Trang 1/3', 'Trang 2/3', 'Trang 3/3']],
    ['← Trang trước', ['Trang 3/3', 'Trang 2/3', 'Trang 1/3']],
  ])('the rest of a double-click on "%s" turns no page', async (name, [first, next, after]) => {
    await open();
    while (pageLine() !== first) click('Trang sau →');
    const at = doubleClicking();
    await at(button(name));
    await at(button(name));
    expect(pageLine()).toBe(next);
    await pass(doubleClickMs);
    await at(button(name));
    expect(pageLine()).toBe(after);
  });

  test('the rest of a double-click on "Trang sau →" leaves the last page shown', async () => {
    const { onDone } = await open();
    const at = doubleClicking();
    await at(button('Trang sau →'));
    await pass(doubleClickMs);
    await at(button('Trang sau →'));
    await at(button('Xong rồi! 🎉'));
    expect(pageLine()).toBe('Trang 3/3');
    expect(onDone).not.toHaveBeenCalled();
    await pass(doubleClickMs);
    await at(button('Xong rồi! 🎉'));
    expect(onDone).toHaveBeenCalledTimes(1);
  });

  test('Return held on "Trang sau →" turns one page; on the last the focus passes on', async () => {
    const { onDone } = await open();
    const user = pressingUser();
    button('Trang sau →').focus();
    await user.keyboard('{Enter>20}');
    expect(pageLine()).toBe('Trang 2/3');
    await user.keyboard('{Enter>20}');
    expect(pageLine()).toBe('Trang 3/3');
    expect(document.activeElement).toBe(button('Xong rồi! 🎉'));
    expect(onDone).not.toHaveBeenCalled();
    await user.keyboard('{Enter}');
    expect(onDone).toHaveBeenCalledTimes(1);
  });
});

test('the page timer turns the page; a speed change restarts it with the new length', async () => {
  await open();
  await pass(storyPageDurationMs(PAGES[0]!, 1) - 1000);
  click('0.75x');
  expect(screen.getByRole('button', { name: '0.75x', pressed: true })).toBeTruthy();
  // The narration starts again at the new speed.
  expect(spoken.at(-1)).toMatchObject({ text: 'Trang một.', rate: 0.9 * 0.75 });
  await pass(storyPageDurationMs(PAGES[0]!, 0.75) - 1);
  expect(pageLine()).toBe('Trang 1/3');
  await pass(1);
  expect(pageLine()).toBe('Trang 2/3');
});

test('the last page waits: no timer, a narration end turns nothing, "Xong rồi! 🎉" closes', async () => {
  const { onDone } = await open([{ text: 'Một trang thôi.' }]);
  expect(pageLine()).toBe('Trang 1/1');
  expect(screen.getByRole('button', { name: '← Trang trước' })).toHaveProperty('disabled', true);
  act(() => spoken[0]!.end());
  expect(vi.getTimerCount()).toBe(0);
  click('Xong rồi! 🎉');
  expect(onDone).toHaveBeenCalled();
});

test('closing cancels the page timer and the pending advance', async () => {
  const { onDone, unmount } = await open();
  act(() => spoken[0]!.end());
  expect(vi.getTimerCount()).toBe(2);
  click('← Quay lại');
  expect(onDone).toHaveBeenCalled();
  unmount();
  expect(vi.getTimerCount()).toBe(0);
});

test('a story without pages: "Trang 0/0", nothing narrated, no timer', async () => {
  await open('not a list');
  expect(pageLine()).toBe('Trang 0/0');
  expect(screen.getByRole('button', { name: '← Trang trước' })).toHaveProperty('disabled', true);
  expect(screen.getByRole('button', { name: 'Xong rồi! 🎉' })).toBeTruthy();
  expect(spoken).toEqual([]);
  expect(heads).toEqual([]);
  expect(vi.getTimerCount()).toBe(0);
});

test('page pictures: asked per page; shown only for an image; a late answer is dropped', async () => {
  await open();
  click('Trang sau →');
  click('Trang sau →');
  expect(heads.map((h) => h.url)).toEqual([
    'zeb://localhost/assets/images/story-abc/0-0.jpg',
    'zeb://localhost/assets/images/story-abc/1-0.jpg',
    'zeb://localhost/assets/images/story-abc/2-0.jpg',
  ]);
  expect(fakeHost.calls('content_asset_exists').map((c) => c.args.logicalPath)).toContain(
    'assets/audio/story-abc/2-0.opus',
  );
  // Page 1's answer arrives late: page 3 still shows its placeholder.
  await act(async () => heads[0]!.answer('image/jpeg'));
  expect(document.querySelector('img')).toBeNull();
  await act(async () => heads[2]!.answer('application/json'));
  expect(screen.getByTestId('page-placeholder').textContent).toBe('📰');
  click('← Trang trước');
  await act(async () => heads[3]!.answer('image/jpeg'));
  expect(document.querySelector('img')!.getAttribute('src')).toBe(heads[3]!.url);
});
