import { act, render, screen } from '@testing-library/react';
import { fakeHost } from '../../bridge/fake';
import { useProfileStore } from '../../stores/profileStore';
import {
  AfterGestureContext,
  installGestureEnd,
  type GestureEnd,
} from '../../ui/presses/gestureEnd';
import { pressWaitMs } from '../../ui/presses/pressWait';
import { gesturesEndedBy } from '../../testing/dialogGestures';
import { onFakeClock, passed, pressingUser } from '../../testing/presses';
import { ProfileEditor } from './ProfileEditor';

vi.mock('../../bridge');

onFakeClock();

const NA = { id: 'na', name: 'Na', avatar: null, createdAt: '2026-01-01' };
let end: GestureEnd;

beforeEach(() => {
  fakeHost.reset();
  fakeHost.handle('plugin:dialog|open', () => '/home/me/na.png');
  fakeHost.handle('upload_avatar', () => ({ path: '/data/avatar/na.png' }));
  useProfileStore.setState({ profiles: [NA], activeProfileId: 'na' });
  end = installGestureEnd(window);
});
afterEach(() => end.uninstall());

const showEditor = () =>
  render(
    <AfterGestureContext.Provider value={end.afterGesture}>
      <ProfileEditor profile={NA} canDelete={false} onDelete={vi.fn()} />
    </AfterGestureContext.Provider>,
  );
const changeButton = () => screen.getByRole('button', { name: 'Đổi ảnh' });
const chooserAsked = () => fakeHost.calls('plugin:dialog|open').length;
const avatar = () => useProfileStore.getState().profiles[0]!.avatar;

test.each(gesturesEndedBy)(
  '%s on "Đổi ảnh" asks for the chooser once the gesture is over, and once only',
  async (_, gesture, ending) => {
    showEditor();
    const user = pressingUser();
    await gesture(user, changeButton());
    expect(chooserAsked()).toBe(0);
    await ending(user, changeButton());
    await act(async () => {});
    expect(chooserAsked()).toBe(1);
    expect(avatar()).toMatch(/^asset:\/\/localhost\/%2Fdata%2Favatar%2Fna\.png\?v=/);
  },
);

test('an editor gone before the gesture is over asks for no chooser', async () => {
  const { unmount } = showEditor();
  await pressingUser().click(changeButton());
  unmount();
  await passed(pressWaitMs());
  expect(chooserAsked()).toBe(0);
});
