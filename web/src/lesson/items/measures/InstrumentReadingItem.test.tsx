import { screen } from '@testing-library/react';
import { choiceLabels, expectWrongThenRight } from '../../testing/choiceTests';
import {
  makeItem,
  renderItem,
  settle,
  setUpItemTests,
  stubContent,
} from '../../testing/lessonTestKit';
import { DocBinhDongItem } from './DocBinhDongItem';
import { DocCanItem } from './DocCanItem';

vi.mock('../../../bridge');
vi.mock('../../audio');

setUpItemTests();

const icon = (key: string) => ({
  key,
  label: key,
  svg: '<svg/>',
  default_width: 60,
  default_height: 60,
});
const scale = (fields = {}) =>
  makeItem('doc_can', { kg: 4, max_kg: 10, options: [3, 4, 5], answer: 4, ...fields });

describe('DocCanItem', () => {
  it('points the needle at the weight and offers the weights in kg', () => {
    const onSolved = vi.fn();
    renderItem(DocCanItem, scale(), onSolved);
    expect(screen.getByTestId('dial-needle').style.transform).toBe('rotate(128deg)');
    expect(screen.getAllByText(/^\d+$/).map((n) => n.textContent)).toEqual([
      '0',
      '1',
      '2',
      '3',
      '4',
      '5',
      '6',
      '7',
      '8',
      '9',
      '10',
    ]);
    expect(choiceLabels()).toEqual(['3 kg', '4 kg', '5 kg']);
    expectWrongThenRight(onSolved, 5, 4);
  });

  it('shows the dial alone without icons or a picture', async () => {
    renderItem(DocCanItem, scale());
    await settle();
    expect(document.querySelector('img')).toBeNull();
    expect(screen.queryByTestId('item-icons')).toBeNull();
  });

  it('shows two listed icons even when the item has a picture', async () => {
    stubContent({ 'svg-library.json': [icon('tao'), icon('le')] }, [
      'assets/images/bai-test/1-2.jpg',
    ]);
    renderItem(DocCanItem, scale({ svg_keys: ['tao', 'le'] }));
    await settle();
    expect(screen.getAllByTestId(/^svg-icon-/)).toHaveLength(2);
    expect(document.querySelector('img')).toBeNull();
  });

  it('draws an empty dial for a maximum of zero', () => {
    renderItem(DocCanItem, scale({ max_kg: 0 }));
    expect(screen.queryByTestId('dial-needle')).toBeNull();
    expect(screen.getByTestId('dial-scale').textContent).toBe('kg');
  });
});

describe('DocBinhDongItem', () => {
  it.each([
    [0, '0%'],
    [10, '100%'],
    [7, '70%'],
  ])('fills the jug holding %i of 10 litres to %s', (lit, height) => {
    renderItem(
      DocBinhDongItem,
      makeItem('doc_binh_dong', { lit, max_lit: 10, options: [lit], answer: lit }),
    );
    expect(screen.getByTestId('jug-liquid').style.height).toBe(height);
    expect(choiceLabels()).toEqual([`${lit} lít`]);
  });

  it('puts the marks 0 and 10 on the bottom and top edges', () => {
    renderItem(DocBinhDongItem, makeItem('doc_binh_dong', { lit: 2, max_lit: 10, answer: 2 }));
    const bottom = (label: string) => screen.getByText(label, { selector: 'span' }).style.bottom;
    expect([bottom('0'), bottom('10')]).toEqual(['0%', '100%']);
  });
});
