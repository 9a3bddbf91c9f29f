import { act, fireEvent, screen } from '@testing-library/react';
import { fakeHost } from '../../bridge/fake';
import {
  authoringLesson,
  bigger,
  button,
  click,
  deferred,
  renderPanels,
} from '../testing/authoringTestKit';
import { makeItem, resetLessonStores, stubContent } from '../testing/lessonTestKit';
import type { ItemOf, Lesson } from '../types';

vi.mock('../../bridge');
// The gesture of a press, which a test ends by hand; none is under way unless a test begins one.
const gesture = vi.hoisted(() => ({ over: null as Promise<void> | null }));
vi.mock('../../ui/presses/gestureEnd', () => ({
  useAfterGesture:
    () =>
    <T,>(ask: () => Promise<T>) =>
      gesture.over ? gesture.over.then(ask) : ask(),
}));

const LIBRARY = [
  { key: 'qua_tao', label: 'Quả táo', svg: '<svg><circle r="4"/></svg>' },
  { key: 'con_ca', label: 'Con cá', svg: '<svg><rect width="4"/></svg>' },
];
// Screens: 0 explore, 1 tap_bigger (3 options), 2 tap_count, 3 choose_sign,
// 4 mul_array, 5 bieu_do_tranh, 6 tap_text.
const lesson = authoringLesson([
  bigger,
  makeItem('tap_count', { audio: 'Đếm nào' }),
  makeItem('choose_sign'),
  makeItem('mul_array', { svg_key: 'qua_tao' }),
  makeItem('bieu_do_tranh', {
    categories: [{ label: 'Táo', svg_key: 'qua_tao' }, { label: 'Cá' }],
  }),
  makeItem('tap_text', { svg_key: 'con_ca' }),
]);
const GENERATE_IMAGE = '✨ Tạo ảnh AI mới';
const GENERATE_AUDIO = '🔊 Tạo giọng đọc AI mới';
const prompt = () =>
  screen.getByPlaceholderText('Mô tả cảnh cần vẽ (tiếng Việt) để sinh ảnh AI...');
const dialog = () =>
  screen.queryByRole('dialog', { name: '🖼️ Sửa ảnh & âm thanh câu đang test (chỉ dev)' });

beforeEach(() => {
  gesture.over = null;
  resetLessonStores();
  stubContent({ 'svg-library.json': LIBRARY });
  for (const command of ['generate_image_asset', 'generate_audio_asset', 'upload_image_asset']) {
    fakeHost.handle(command, () => ({ path: '/studio/content/x' }));
  }
  fakeHost.handle('delete_image_asset', () => null);
  fakeHost.handle('delete_audio_asset', () => null);
  fakeHost.handle('save_lesson', () => null);
});

async function openOn(index: number, on: Lesson = lesson) {
  const spies = renderPanels(on, index);
  await click('🖼️ Ảnh & âm thanh');
  return spies;
}

const argsOf = (command: string) => fakeHost.calls(command).map((c) => c.args);

describe('the media editor', () => {
  it.each([
    [0, ['🖼️ Ảnh minh hoạ (AI)'], 0],
    [1, ['🖼️ Ảnh minh hoạ (AI)'], 3],
    [2, ['🖼️ Ảnh minh hoạ (AI)'], 0],
    [3, [], 0],
    [4, ['🖼️ Icon từng ô lưới'], 0],
    [5, ['🖼️ Icon từng nhóm (lặp lại theo icon_count)'], 0],
    [
      6,
      ['🖼️ Ảnh minh hoạ (AI)', '🖼️ Icon SVG có sẵn (thay/kèm ảnh AI) — có thể ghép nhiều hình'],
      0,
    ],
  ])(
    'on screen %i shows the narration and %j with %i picture choices',
    async (index, sections, pictures) => {
      await openOn(index);
      expect(screen.getAllByRole('region').map((r) => r.getAttribute('aria-label'))).toEqual([
        '🔊 Giọng đọc',
        ...sections,
      ]);
      expect(screen.queryAllByRole('button', { name: /^Ảnh #/ }).map((b) => b.textContent)).toEqual(
        Array.from({ length: pictures }, (_, i) => `Ảnh #${i}`),
      );
      expect(screen.queryByText('Dạng câu này không có ảnh minh hoạ.') !== null).toBe(
        sections.length === 0,
      );
    },
  );

  it.each([
    [1, { stepIndex: 1, itemIndex: 0, pairIndex: 2 }],
    [2, { stepIndex: 1, itemIndex: 1, pairIndex: null }],
    [0, { stepIndex: 0, itemIndex: 0, pairIndex: null }],
  ])('on screen %i the picture commands go to %j', async (index, where) => {
    const { onReload } = await openOn(index);
    if (where.pairIndex !== null) await click(`Ảnh #${where.pairIndex}`);
    fireEvent.change(prompt(), { target: { value: '   ' } });
    expect(button(GENERATE_IMAGE)).toHaveProperty('disabled', true);
    fireEvent.change(prompt(), { target: { value: 'Ba cái kẹo' } });
    await click(GENERATE_IMAGE);
    await click('🗑️ Xoá ảnh');
    const target = { lessonId: 'doc-id', ...where };
    expect(argsOf('generate_image_asset')).toEqual([
      { ...target, prompt: 'Ba cái kẹo', models: null, maxRetries: null, retryDelayMs: null },
    ]);
    expect(argsOf('delete_image_asset')).toEqual([target]);
    expect(onReload).toHaveBeenCalledTimes(2);
  });

  it('uploads the file the dialog chose, and does nothing when it was cancelled', async () => {
    const answers = [null, '/home/an/keo.png'];
    fakeHost.handle('plugin:dialog|open', () => answers.shift());
    const { onReload } = await openOn(1);
    await click('Ảnh #1');
    await click('📤 Upload ảnh có sẵn');
    expect(argsOf('upload_image_asset')).toEqual([]);
    expect(onReload).not.toHaveBeenCalled();

    await click('📤 Upload ảnh có sẵn');
    expect(argsOf('plugin:dialog|open')[0]).toEqual({
      options: {
        multiple: false,
        filters: [{ name: 'Ảnh', extensions: ['jpg', 'jpeg', 'png', 'webp'] }],
      },
    });
    expect(argsOf('upload_image_asset')).toEqual([
      { lessonId: 'doc-id', stepIndex: 1, itemIndex: 0, pairIndex: 1, srcPath: '/home/an/keo.png' },
    ]);
    expect(onReload).toHaveBeenCalledOnce();
  });

  it('asks for the picture once the gesture of the press is over, busy meanwhile', async () => {
    const over = deferred<void>();
    gesture.over = over.promise;
    fakeHost.handle('plugin:dialog|open', () => '/home/an/keo.png');
    await openOn(1);
    await click('📤 Upload ảnh có sẵn');
    expect(argsOf('plugin:dialog|open')).toEqual([]);
    expect(button('📤 Upload ảnh có sẵn')).toHaveProperty('disabled', true);
    await act(async () => over.resolve());
    expect(argsOf('plugin:dialog|open')).toHaveLength(1);
    expect(argsOf('upload_image_asset')).toHaveLength(1);
  });

  it.each([
    [0, 'Nghe nhé', 0],
    [2, 'Đếm nào', 1],
  ])(
    'on screen %i makes the clip of %j, busy meanwhile, and deletes it',
    async (index, text, itemIndex) => {
      const call = deferred<{ path: string }>();
      fakeHost.handle('generate_audio_asset', () => call.promise);
      const { onReload } = await openOn(index);
      expect(screen.getByRole('region', { name: '🔊 Giọng đọc' }).textContent).toContain(text);
      await click(GENERATE_AUDIO);
      const busyButtons = screen.getAllByRole('button', { name: 'Đang xử lý...' });
      expect(busyButtons.map((b) => (b as HTMLButtonElement).disabled)).toEqual([true, true]);
      await act(async () => call.resolve({ path: 'x.opus' }));

      await click('🗑️ Chỉ xoá (đọc máy)');
      const target = { lessonId: 'doc-id', stepIndex: index === 0 ? 0 : 1, itemIndex };
      expect(argsOf('generate_audio_asset')).toEqual([
        { ...target, text, maxRetries: null, retryDelayMs: null },
      ]);
      expect(argsOf('delete_audio_asset')).toEqual([target]);
      expect(onReload).toHaveBeenCalledTimes(2);
    },
  );

  it.each([
    [GENERATE_IMAGE, 'generate_image_asset', 'Không lấy được access token: 400', null],
    [GENERATE_IMAGE, 'generate_image_asset', '', 'Tạo ảnh thất bại'],
    ['📤 Upload ảnh có sẵn', 'upload_image_asset', {}, 'Upload ảnh thất bại'],
    ['🗑️ Xoá ảnh', 'delete_image_asset', new Error(''), 'Xoá ảnh thất bại'],
    [GENERATE_AUDIO, 'generate_audio_asset', '', 'Tạo giọng đọc thất bại'],
    ['🗑️ Chỉ xoá (đọc máy)', 'delete_audio_asset', '', 'Tạo giọng đọc thất bại'],
  ])(
    '"%s" (%s) failing with %j shows the message or its fallback until "Đóng"',
    async (name, command, error, fallback) => {
      fakeHost.handle('plugin:dialog|open', () => '/home/an/keo.png');
      fakeHost.handle(command, () => {
        throw error;
      });
      const { onReload } = await openOn(1);
      fireEvent.change(prompt(), { target: { value: 'Ba cái kẹo' } });
      await click(name);
      expect(screen.getByRole('alert').textContent).toBe(fallback ?? error);
      expect(button(name)).toHaveProperty('disabled', false);
      expect(onReload).not.toHaveBeenCalled();

      await click('Đóng');
      expect(dialog()).toBeNull();
      await click('🖼️ Ảnh & âm thanh');
      expect(screen.queryByRole('alert')).toBeNull();
    },
  );
});

describe('the media editor icons', () => {
  const savedItem = (screenItem: number) => {
    const saved = fakeHost.calls('save_lesson').at(-1)!.args.lesson as Lesson;
    return saved.cac_buoc[1]!.items[screenItem]!;
  };

  it('saves the grid icon of a mul_array item, and removes it for none', async () => {
    const { onLessonChange, onReload } = await openOn(4);
    await click('Con cá');
    expect(savedItem(3).svg_key).toBe('con_ca');
    await click('⛔');
    expect(savedItem(3)).not.toHaveProperty('svg_key');
    expect(onLessonChange).toHaveBeenCalledTimes(2);
    expect(onReload).toHaveBeenCalledTimes(2);
  });

  it('starts the row of a tap_text item from its single svg_key and saves svg_keys only', async () => {
    await openOn(6);
    const row = await screen.findByRole('list', { name: 'Dãy icon' });
    expect([...row.querySelectorAll('li')].map((li) => li.dataset.key)).toEqual(['con_ca']);
    await click('Quả táo');
    expect(savedItem(5).svg_keys).toEqual(['con_ca', 'qua_tao']);
    expect(savedItem(5)).not.toHaveProperty('svg_key');
  });

  it('saves the icon of one category of a picture chart', async () => {
    await openOn(5);
    await screen.findAllByText('🖼 Chọn ảnh có sẵn (SVG)');
    const pickers = screen.getAllByRole('button', { name: 'Con cá' });
    await act(async () => pickers[1]!.click());
    expect((savedItem(4) as ItemOf<'bieu_do_tranh'>).categories).toEqual([
      { label: 'Táo', svg_key: 'qua_tao' },
      { label: 'Cá', svg_key: 'con_ca' },
    ]);
  });
});
