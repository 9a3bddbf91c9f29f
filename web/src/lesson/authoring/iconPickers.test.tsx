import { act, screen } from '@testing-library/react';
import { button, click, deferred } from '../testing/authoringTestKit';
import { renderInEnvironment, stubContent } from '../testing/lessonTestKit';
import { SvgIconListPicker } from './SvgIconListPicker';
import { SvgIconPicker } from './SvgIconPicker';

vi.mock('../../bridge');

const LIBRARY = [
  {
    key: 'a',
    label: 'Táo',
    svg: '<svg onload="alert(1)"><script>alert(2)</script><circle/></svg>',
  },
  { key: 'b', label: 'Cam', svg: '<svg><rect/></svg>' },
  { key: 'c', label: 'Lê', svg: '<svg><path/></svg>' },
];
const LOADING = 'Đang tải thư viện SVG...';
const EMPTY = 'Chưa có SVG nào trong thư viện (Cài đặt → Thư viện SVG)';

/** The picker once its library is in; a null library is missing from the packs. */
async function shown(ui: React.ReactElement, library: unknown = LIBRARY) {
  const fetchMock = stubContent(library === null ? {} : { 'svg-library.json': library });
  renderInEnvironment(ui);
  expect(screen.getByText(LOADING)).toBeTruthy();
  await act(async () => undefined);
  return fetchMock;
}

const enabled = () =>
  screen
    .getAllByRole('button')
    .map((b) => [b.title || b.textContent, !(b as HTMLButtonElement).disabled]);

describe.each([
  ['SvgIconPicker', (onSave = vi.fn()) => <SvgIconPicker svgKey="b" onSave={onSave} />],
  ['SvgIconListPicker', (onSave = vi.fn()) => <SvgIconListPicker svgKeys={[]} onSave={onSave} />],
])('%s', (_, picker) => {
  it('fetches the library afresh and draws its icons sanitised', async () => {
    const fetchMock = await shown(picker());
    expect(fetchMock.mock.calls[0]?.[0]).toBe('zeb://localhost/svg-library.json?v=42');
    const apple = button('Táo');
    expect(apple.querySelector('circle')).toBeTruthy();
    expect(apple.innerHTML).not.toMatch(/script|onload|alert/);
  });

  it('draws each library button 40 × 40, free of the touch-height floor', async () => {
    await shown(picker());
    const sizes = ['Táo', 'Cam', 'Lê'].map((title) => {
      const { width, height, minHeight } = button(title).style;
      return [width, height, minHeight];
    });
    expect(sizes).toEqual(Array(3).fill(['40px', '40px', '0px']));
    expect(button('Táo').querySelector('span')!.style.width).toBe('32px');
  });

  it.each([
    ['missing', null],
    ['not a list', { a: '<svg/>' }],
    ['empty', []],
  ])('shows the empty text when the library is %s', async (_, library) => {
    await shown(picker(), library);
    expect(screen.getByText(EMPTY)).toBeTruthy();
    expect(screen.queryAllByRole('button')).toEqual([]);
  });

  it('disables every button while a save runs and shows a failed save in coral', async () => {
    const save = deferred<void>();
    await shown(picker(vi.fn(() => save.promise)));
    await click('Cam');
    expect(enabled().every(([, on]) => !on)).toBe(true);
    await act(async () => save.reject('Không ghi được lessons/x.json: đầy đĩa'));
    const alert = screen.getByRole('alert');
    expect(alert.textContent).toBe('Không ghi được lessons/x.json: đầy đĩa');
    expect(alert.style.color).toBe('var(--color-coral)');
    expect(enabled().every(([, on]) => on)).toBe(true);
  });
});

describe('SvgIconPicker', () => {
  it('marks the current icon and saves a key, or none with "⛔"', async () => {
    const onSave = vi.fn(async () => undefined);
    await shown(<SvgIconPicker svgKey="b" onSave={onSave} />);
    expect(screen.getByText('🖼 Chọn ảnh có sẵn (SVG)')).toBeTruthy();
    expect(button('Cam').getAttribute('aria-pressed')).toBe('true');
    expect(button('Cam').style.border).toBe('2px solid var(--color-mint)');
    expect(button('⛔').title).toBe('Không dùng SVG');
    await click('Lê');
    await click('⛔');
    expect(onSave.mock.calls).toEqual([['c'], [null]]);
  });
});

describe('SvgIconListPicker', () => {
  it('appends, moves, removes and clears, saving the whole list each time', async () => {
    const onSave = vi.fn(async () => undefined);
    await shown(<SvgIconListPicker svgKeys={['a', 'b', 'c']} onSave={onSave} />);
    const moves = (title: string) =>
      screen.getAllByTitle(title).map((b) => (b as HTMLButtonElement).disabled);
    expect(moves('Chuyển sang trái')).toEqual([true, false, false]);
    expect(moves('Chuyển sang phải')).toEqual([false, false, true]);
    const listed = screen.getByRole('list', { name: 'Dãy icon' });
    const icons = [...listed.querySelectorAll<HTMLElement>('li > span[aria-hidden]')];
    expect(icons.map((icon) => [icon.style.width, icon.style.height])).toEqual(
      Array(3).fill(['32px', '32px']),
    );
    expect(screen.getAllByTitle('Xoá icon này').map((b) => b.style.minHeight)).toEqual(
      Array(3).fill('0px'),
    );

    const nth = (title: string, i: number) =>
      act(async () => screen.getAllByTitle(title)[i]!.click());
    await nth('Chuyển sang phải', 0);
    await nth('Chuyển sang trái', 2);
    await nth('Xoá icon này', 1);
    await click('Xoá hết');
    await click('Cam');
    expect(onSave.mock.calls).toEqual([
      [['b', 'a', 'c']],
      [['a', 'c', 'b']],
      [['a', 'c']],
      [[]],
      [['a', 'b', 'c', 'b']],
    ]);
  });
});
