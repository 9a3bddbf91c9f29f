import { screen } from '@testing-library/react';
import { fakeHost } from '../../bridge/fake';
import { useGenerationSettingsStore } from '../../stores/generationSettingsStore';
import {
  makeItem,
  renderInEnvironment,
  setUpItemTests,
  settle,
  stubContent,
} from '../testing/lessonTestKit';
import type { LessonItem } from '../types';
import { ItemIllustration, illustrationKeys } from './ItemIllustration';

vi.mock('../../bridge');

setUpItemTests();

const icon = (key: string) => ({
  key,
  label: key,
  svg: '<svg viewBox="0 0 10 10"><circle r="4"/></svg>',
  default_width: 150,
  default_height: 100,
});
const PICTURE = 'assets/images/bai-test/1-2.jpg';

async function shown(item: LessonItem, props: { pictureSide?: number; scaledIcons?: boolean }) {
  stubContent({ 'svg-library.json': [icon('tao'), icon('le'), icon('cam')] }, [PICTURE]);
  renderInEnvironment(
    <ItemIllustration
      item={item}
      lessonId="bai-test"
      stepIndex={1}
      itemIndex={2}
      pictureSide={props.pictureSide ?? 140}
      scaledIcons={props.scaledIcons}
    />,
  );
  await settle();
}

describe('illustrationKeys', () => {
  it.each([
    [{ svg_keys: ['tao', 'le'], svg_key: 'cam' }, ['tao', 'le']],
    [{ svg_keys: [], svg_key: 'cam' }, ['cam']],
    [{ svg_key: 'cam' }, ['cam']],
    [{ svg_keys: 'tao' as unknown as string[], svg_key: '' }, []],
    [{}, []],
  ])('%j gives %j', (fields, keys) => {
    expect(illustrationKeys(makeItem('tap_text', fields))).toEqual(keys);
  });
});

describe('ItemIllustration', () => {
  it('prefers the icons to the picture and does not ask for the picture', async () => {
    await shown(makeItem('doc_can', { svg_keys: ['tao', 'le'] }), {});
    expect(screen.getByTestId('svg-icon-tao')).toBeTruthy();
    expect(screen.getByTestId('svg-icon-le')).toBeTruthy();
    expect(document.querySelector('img')).toBeNull();
    expect(fakeHost.calls('content_asset_exists')).toEqual([]);
  });

  it('draws icons at their own size in a 770-pixel row, or scaled in a row of five', async () => {
    useGenerationSettingsStore.setState({ imageDisplayScale: 0.5 });
    await shown(makeItem('bar_model', { svg_key: 'cam' }), { scaledIcons: true });
    expect(screen.getByTestId('svg-icon-cam').style.width).toBe('75px');
    expect(screen.getByTestId('item-icons').style.maxWidth).toBe(`${5 * (75 + 4)}px`);
  });

  it('keeps the default icon size and row width without scaling', async () => {
    useGenerationSettingsStore.setState({ imageDisplayScale: 0.5 });
    await shown(makeItem('tap_text', { svg_key: 'cam' }), {});
    expect(screen.getByTestId('svg-icon-cam').style.width).toBe('150px');
    expect(screen.getByTestId('item-icons').style.maxWidth).toBe('770px');
  });

  it('shows the stored picture at the display scale when there are no icons', async () => {
    useGenerationSettingsStore.setState({ imageDisplayScale: 1.5 });
    await shown(makeItem('bar_model'), { pictureSide: 180 });
    const img = document.querySelector('img');
    expect(img?.getAttribute('src')).toBe(`zeb://localhost/${PICTURE}`);
    expect(img?.style.width).toBe('270px');
  });

  it('draws nothing without icons or a stored picture', async () => {
    stubContent();
    const { container } = renderInEnvironment(
      <ItemIllustration
        item={makeItem('tap_text')}
        lessonId="khac"
        stepIndex={0}
        itemIndex={0}
        pictureSide={140}
      />,
    );
    await settle();
    expect(container.innerHTML).toBe('');
  });
});
