import { screen } from '@testing-library/react';
import {
  choiceButtons,
  choiceLabels,
  choiceValues,
  expectWrongThenRight,
  tapValue,
} from '../../testing/choiceTests';
import {
  makeItem,
  renderInEnvironment,
  renderItem,
  settle,
  setUpItemTests,
  stubContent,
} from '../../testing/lessonTestKit';
import { GhepHinhItem } from './GhepHinhItem';
import { splitAtBlank } from './splitAtBlank';
import { TapShapeItem } from './TapShapeItem';
import { TapTextItem } from './TapTextItem';

vi.mock('../../../bridge');
vi.mock('../../audio');

setUpItemTests();

describe('TapShapeItem', () => {
  it('draws each shape as a choice in the shuffled order and leaves the rest open after a wrong tap', () => {
    const onSolved = vi.fn();
    const item = makeItem('tap_shape', { options: ['tron', 'vuong', 'tam_giac'], answer: 'vuong' });
    renderInEnvironment(
      <TapShapeItem
        item={item}
        lessonId="bai-test"
        stepIndex={1}
        itemIndex={2}
        onSolved={onSolved}
      />,
      { random: () => 0, clock: { now: () => 0 } },
    );
    expect(choiceValues()).toEqual(['vuong', 'tam_giac', 'tron']);
    expect(choiceButtons()[0]!.querySelector('rect')?.getAttribute('fill')).toBe(
      'var(--color-sky)',
    );
    tapValue('tron');
    expect(choiceButtons().every((b) => !b.disabled)).toBe(true);
    expectWrongThenRight(onSolved, 'tam_giac', 'vuong');
  });
});

describe('GhepHinhItem', () => {
  it('shows three shapes and a dashed box that the right choice fills', () => {
    const onSolved = vi.fn();
    renderItem(
      GhepHinhItem,
      makeItem('ghep_hinh', {
        pieces: ['tron', 'vuong', 'tron', 'vuong'],
        missing_index: 3,
        options: ['tron', 'vuong'],
        answer: 'vuong',
      }),
      onSolved,
    );
    const row = screen.getByTestId('shape-row');
    expect(row.querySelectorAll('svg')).toHaveLength(3);
    expect(screen.getByTestId('empty-place').textContent).toBe('?');
    expectWrongThenRight(onSolved, 'tron', 'vuong');
    expect(screen.getByTestId('empty-place').querySelector('rect')).toBeTruthy();
  });
});

describe('splitAtBlank', () => {
  it.each([
    ['5 + ? = 8', ['5 + ', ' = 8']],
    ['Số ? đứng sau số 9?', ['Số ', ' đứng sau số 9?']],
    ['Mấy giờ rồi?', null],
    ['Mấy giờ rồi?  ', null],
    ['Không hỏi gì', null],
  ])('%j gives %j', (text, parts) => {
    expect(splitAtBlank(text)).toEqual(parts);
  });
});

describe('TapTextItem', () => {
  const question = () => document.querySelector('section p')!;

  it('shows the prompt instead of the audio, which is still read aloud', () => {
    renderItem(
      TapTextItem,
      makeItem('tap_text', {
        audio: 'Hai mươi lăm chia bốn được mấy, dư mấy?',
        prompt: '25 : 4',
        options: ['thương 6 dư 1', 'thương 5 dư 5'],
        answer: 'thương 6 dư 1',
      }),
    );
    expect(question().textContent).toBe('25 : 4');
    expect(screen.queryByText(/Hai mươi lăm/)).toBeNull();
  });

  it.each([
    ['5 + ? = 8', true],
    ['Số nào lớn hơn 7?   ', false],
  ])('%j has a blank box in the sentence: %s', (audio, blank) => {
    renderItem(TapTextItem, makeItem('tap_text', { audio, options: ['3', '4'], answer: '3' }));
    expect(screen.queryByTestId('blank') !== null).toBe(blank);
    expect(question().textContent).toBe(audio);
  });

  it.each([
    [{ gio: 9, phut: 30 }, ['rotate(285 80 80)', 'rotate(180 80 80)']],
    [{ gio: 9 }, ['rotate(270 80 80)', 'rotate(0 80 80)']],
    [{ gio: null }, null],
    [{}, null],
  ])('with %j draws the clock hands at %j', (fields, hands) => {
    renderItem(TapTextItem, makeItem('tap_text', { ...fields, options: ['a', 'b'], answer: 'a' }));
    const rotation = (id: string) => screen.queryByTestId(id)?.getAttribute('transform');
    expect(
      screen.queryByTestId('analog-clock')
        ? [rotation('hour-hand'), rotation('minute-hand')]
        : null,
    ).toEqual(hands);
  });

  it('shows only the icons when the item has both icons and a picture', async () => {
    stubContent(
      {
        'svg-library.json': [
          { key: 'tao', label: 'Táo', svg: '<svg/>', default_width: 60, default_height: 60 },
        ],
      },
      ['assets/images/bai-test/1-2.jpg'],
    );
    renderItem(
      TapTextItem,
      makeItem('tap_text', { svg_keys: ['tao', 'tao'], options: ['a', 'b'], answer: 'a' }),
    );
    await settle();
    expect(screen.getAllByTestId('svg-icon-tao')).toHaveLength(2);
    expect(document.querySelector('img')).toBeNull();
  });

  it('groups whole numbers, stacks fractions and keeps other texts, judging the text as written', () => {
    const onSolved = vi.fn();
    renderItem(
      TapTextItem,
      makeItem('tap_text', { options: ['1000', '{{1/2}} giờ', '12 cm'], answer: '1000' }),
      onSolved,
    );
    expect(choiceLabels()).toEqual(['1.000', '12 giờ', '12 cm']);
    expect(choiceButtons()[1]!.querySelector('[data-testid="stacked-fraction"]')).toBeTruthy();
    expectWrongThenRight(onSolved, '12 cm', '1000');
  });
});
