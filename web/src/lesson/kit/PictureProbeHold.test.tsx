import { act, screen } from '@testing-library/react';
import { fakeHost } from '../../bridge/fake';
import { makeItem, renderInEnvironment, setUpItemTests, settle } from '../testing/lessonTestKit';
import { ItemIllustration } from './ItemIllustration';
import { PictureProbeHold } from './PictureProbeHold';

vi.mock('../../bridge');

setUpItemTests();

const PICTURE = 'assets/images/bai-test/1-2.jpg';

/**
 * An item's picture and a key under one hold, the host's answer on whether
 * the picture exists kept back until the returned function gives it.
 */
function heldScreen() {
  let reply: (answer: boolean | Error) => void = () => undefined;
  fakeHost.handle('content_asset_exists', ({ logicalPath }) =>
    logicalPath === PICTURE
      ? new Promise((resolve, reject) => {
          reply = (answer) => (answer instanceof Error ? reject(answer) : resolve(answer));
        })
      : false,
  );
  renderInEnvironment(
    <PictureProbeHold>
      <ItemIllustration
        item={makeItem('tap_text')}
        lessonId="bai-test"
        stepIndex={1}
        itemIndex={2}
        pictureSide={140}
      />
      <button type="button">Chọn</button>
    </PictureProbeHold>,
  );
  return (answer: boolean | Error) => act(async () => reply(answer));
}

it.each([
  ['the picture there', true, 1],
  ['no picture', false, 0],
  ['the question failed', new Error('host gone'), 0],
])('a key shows only once its picture is known: %s', async (_, answer, pictures) => {
  const reply = heldScreen();
  await settle();
  expect(screen.queryByRole('button', { name: 'Chọn' })).toBeNull();
  expect(document.querySelectorAll('img')).toHaveLength(0);
  await reply(answer);
  await settle();
  expect(screen.getByRole('button', { name: 'Chọn' })).toBeTruthy();
  expect(document.querySelectorAll('img')).toHaveLength(pictures);
});
