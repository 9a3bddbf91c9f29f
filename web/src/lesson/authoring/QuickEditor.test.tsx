import { act, fireEvent, screen, within } from '@testing-library/react';
import { fakeHost } from '../../bridge/fake';
import {
  authoringLesson,
  bigger,
  button,
  click,
  deferred,
  explore,
  renderPanels,
} from '../testing/authoringTestKit';
import { makeItem, resetLessonStores, stubContent } from '../testing/lessonTestKit';
import { withExploreField } from './QuickEditor';

vi.mock('../../bridge');

const SAVE = '💾 Lưu & áp dụng ngay';
const DELETE_AUDIO = '🗑️ Xoá audio cũ (đọc bằng giọng máy)';
const lesson = authoringLesson([bigger, makeItem('choose_sign')]);
const jsonBox = () => screen.getByRole('textbox', { name: 'JSON' });
const dialog = () => screen.queryByRole('dialog', { name: '🛠️ Sửa nhanh câu đang test (chỉ dev)' });

beforeEach(() => {
  resetLessonStores();
  stubContent();
});

async function openOnItem(index = 1) {
  const spies = renderPanels(lesson, index);
  await click('🛠️ Sửa nhanh');
  return spies;
}

describe('the quick editor', () => {
  it('opens on the current item as JSON and saves a deep copy with the edit in its place', async () => {
    fakeHost.handle('save_lesson', () => null);
    const before = structuredClone(lesson);
    const { onLessonChange, onReload } = await openOnItem(2);
    expect(JSON.parse((jsonBox() as HTMLTextAreaElement).value)).toEqual(
      lesson.cac_buoc[1]!.items[1],
    );

    const edited = { ...lesson.cac_buoc[1]!.items[1], audio: 'Dấu nào đúng?' };
    fireEvent.change(jsonBox(), { target: { value: JSON.stringify(edited) } });
    await click(SAVE);

    const { args } = fakeHost.calls('save_lesson')[0]!;
    expect(args.lessonId).toBe('doc-id');
    expect(args.lesson).not.toBe(lesson);
    expect((args.lesson as typeof lesson).cac_buoc[1]!.items).toEqual([bigger, edited]);
    expect(lesson).toEqual(before);
    expect(onLessonChange).toHaveBeenCalledWith(args.lesson);
    expect(onReload).toHaveBeenCalledOnce();
    expect(dialog()).toBeNull();
  });

  it('refuses text that is not JSON and saves nothing', async () => {
    const { onLessonChange } = await openOnItem();
    fireEvent.change(jsonBox(), { target: { value: '{"type": "tap_bigger",}' } });
    await click(SAVE);
    expect(screen.getByRole('alert').textContent).toBe(
      'JSON không hợp lệ — kiểm tra lại dấu ngoặc/phẩy.',
    );
    expect(fakeHost.calls()).toEqual([]);
    expect(onLessonChange).not.toHaveBeenCalled();
    expect(dialog()).not.toBeNull();
  });

  it('closes on "Huỷ" without saving', async () => {
    const { onLessonChange } = await openOnItem();
    fireEvent.change(jsonBox(), { target: { value: '{}' } });
    await click('Huỷ');
    expect(dialog()).toBeNull();
    expect(fakeHost.calls()).toEqual([]);
    expect(onLessonChange).not.toHaveBeenCalled();
  });

  it('deletes the screen clip and replays the screen', async () => {
    fakeHost.handle('delete_audio_asset', () => null);
    const { onReload } = await openOnItem(2);
    await click(DELETE_AUDIO);
    expect(fakeHost.calls('delete_audio_asset').map((c) => c.args)).toEqual([
      { lessonId: 'doc-id', stepIndex: 1, itemIndex: 1 },
    ]);
    expect(onReload).toHaveBeenCalledOnce();
  });

  it.each([
    [SAVE, 'save_lesson', 'Không ghi được lessons/doc-id.json: Permission denied', null],
    [SAVE, 'save_lesson', '', 'Lưu thất bại'],
    [SAVE, 'save_lesson', new Error(''), 'Lưu thất bại'],
    [DELETE_AUDIO, 'delete_audio_asset', {}, 'Xoá audio thất bại'],
    [DELETE_AUDIO, 'delete_audio_asset', 'Không xoá được audio: busy', null],
  ])(
    '"%s" (%s) failing with %j shows the message or its fallback',
    async (name, command, error, fallback) => {
      const call = deferred();
      fakeHost.handle(command, () => call.promise);
      const { onLessonChange, onReload } = await openOnItem();
      await click(name);
      expect(button(name === SAVE ? 'Đang lưu...' : DELETE_AUDIO)).toHaveProperty('disabled', true);

      await act(async () => call.reject(error));
      expect(screen.getByRole('alert').textContent).toBe(fallback ?? error);
      expect(button(SAVE)).toHaveProperty('disabled', false);
      expect(onLessonChange).not.toHaveBeenCalled();
      expect(onReload).not.toHaveBeenCalled();
      expect(dialog()).not.toBeNull();
    },
  );
});

describe('the quick editor on an explore screen', () => {
  it('edits the three texts in boxes with a preview and keeps the other members', async () => {
    fakeHost.handle('save_lesson', () => null);
    const withExtra = authoringLesson([bigger]);
    withExtra.cac_buoc[0]!.noi_dung = { ...explore.noi_dung, ghi_chu: 'giữ' } as never;
    const { onLessonChange } = renderPanels(withExtra, 0);
    await click('🛠️ Sửa nhanh');

    const box = (label: RegExp) => screen.getByRole('textbox', { name: label });
    expect((box(/^Giọng đọc/) as HTMLTextAreaElement).value).toBe('Nghe nhé');
    fireEvent.change(box(/^Chữ hiện trên màn hình/), {
      target: { value: 'Hai ý:\n\n- một\n- **hai**' },
    });
    fireEvent.change(box(/^Prompt sinh ảnh/), { target: { value: 'Ba quả cam' } });
    const preview = within(screen.getByTestId('explore-preview'));
    expect(preview.getAllByRole('listitem').map((li) => li.textContent)).toEqual(['một', 'hai']);
    expect(preview.getByText('hai').tagName).toBe('STRONG');

    await click(SAVE);
    const saved = fakeHost.calls('save_lesson')[0]!.args.lesson as typeof withExtra;
    expect(saved.cac_buoc[0]!.noi_dung).toEqual({
      audio: 'Nghe nhé',
      giai_thich: 'Hai ý:\n\n- một\n- **hai**',
      visual: 'Ba quả cam',
      ghi_chu: 'giữ',
    });
    expect(onLessonChange).toHaveBeenCalledWith(saved);
  });

  it('writes the fields back as JSON indented by two spaces', () => {
    expect(withExploreField({ audio: 'a', giai_thich: 'g', visual: 'v' }, 'audio', 'b')).toBe(
      '{\n  "audio": "b",\n  "giai_thich": "g",\n  "visual": "v"\n}',
    );
  });

  it('falls back to one JSON box when the content lacks one of its texts', async () => {
    const odd = authoringLesson([bigger]);
    odd.cac_buoc[0]!.noi_dung = { audio: 'Nghe', giai_thich: 'x', visual: 3 } as never;
    renderPanels(odd, 0);
    await click('🛠️ Sửa nhanh');
    expect(JSON.parse((jsonBox() as HTMLTextAreaElement).value)).toEqual(odd.cac_buoc[0]!.noi_dung);
  });
});
