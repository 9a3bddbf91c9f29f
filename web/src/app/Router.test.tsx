import { use, useState } from 'react';
import { act, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { fakeHost } from '../bridge/fake';
import { useProfileStore } from '../stores/profileStore';
import { useProgressStore } from '../stores/progressStore';
import { show, type RouterState } from './router';
import { Router } from './Router';
import { startupWaitingText } from './startupWaiting';

// The lesson screen suspends, as its code still on its way would, until the test lets it in.
const lessonCode = vi.hoisted(() => {
  let arrive = () => undefined as void;
  const arrived = new Promise<void>((resolve) => (arrive = resolve));
  return { requested: false, arrived, arrive: () => arrive() };
});
vi.mock('../bridge');
vi.mock('../lesson/LessonScreen', () => {
  lessonCode.requested = true;
  return {
    LessonScreen: (p: { lessonId: string }) => {
      use(lessonCode.arrived);
      return <h1>{`Bài ${p.lessonId}`}</h1>;
    },
  };
});

function Shell() {
  const [state, setState] = useState<RouterState>(show('home'));
  return <Router state={state} navigate={setState} baseUrl="" />;
}

beforeEach(() => {
  fakeHost.reset();
  fakeHost.handle('content_asset_exists', () => true);
  useProfileStore.setState({
    profiles: [{ id: 'p-1', name: 'p-1', avatar: null, createdAt: '2026-01-01' }],
    activeProfileId: 'p-1',
  });
  useProgressStore.setState({ releaseInitialized: true, lessons: {}, tutorialShown: true });
  vi.stubGlobal('fetch', async () => new Response('{}', { status: 404 }));
});
afterEach(() => vi.unstubAllGlobals());

const home = () => screen.findByText(/Hôm nay mình học gì nhỉ/);

test('home fetches the lesson screen code when idle, untouched', async () => {
  render(<Shell />);
  await home();
  await vi.waitFor(() => expect(lessonCode.requested).toBe(true));
});

test('a screen whose code is on its way leaves home in place, never the waiting view', async () => {
  render(<Shell />);
  await home();
  await userEvent.click(await screen.findByRole('button', { name: '1.1 Các số 1, 2, 3' }));
  await act(async () => undefined);
  expect(screen.queryByText(startupWaitingText)).toBeNull();
  expect(screen.getByText(/Hôm nay mình học gì nhỉ/)).toBeTruthy();

  lessonCode.arrive();
  expect(await screen.findByRole('heading', { name: 'Bài 1.1' })).toBeTruthy();
  expect(screen.queryByText(startupWaitingText)).toBeNull();
});
