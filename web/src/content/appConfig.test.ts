// @vitest-environment node
import { useExperienceStore } from '../stores/experienceStore';
import { useGenerationSettingsStore } from '../stores/generationSettingsStore';
import { applyAppConfig, loadAppConfig } from './appConfig';

vi.mock('../bridge');

const initialExperience = useExperienceStore.getState();
beforeEach(() => {
  useExperienceStore.setState(initialExperience, true);
  useGenerationSettingsStore.setState({ imageDisplayScale: 1 });
});
afterEach(() => vi.unstubAllGlobals());

test('paths join the content base, with a leading "/" supplied when missing', () => {
  applyAppConfig({
    mascotPath: '/assets/mascot.png',
    encouragementImages: ['a.jpg', '/b.jpg'],
    sfx: { correct: 'sfx/ok.opus', celebrate: '' },
    aboutSupportEmail: 'ho@tro.vn',
    imageDisplayScale: 1.5,
  });
  const s = useExperienceStore.getState();
  expect(s.mascotPath).toBe('zeb://localhost/assets/mascot.png');
  expect(s.encouragementImages).toEqual(['zeb://localhost/a.jpg', 'zeb://localhost/b.jpg']);
  expect(s.sfx).toEqual({ correct: 'zeb://localhost/sfx/ok.opus', wrong: null, celebrate: null });
  expect(s.aboutSupportEmail).toBe('ho@tro.vn');
  expect(useGenerationSettingsStore.getState().imageDisplayScale).toBe(1.5);
});

test('a member of the wrong type ends the load, keeping what came before', () => {
  applyAppConfig({
    mascotPath: '/m.png',
    mascotPrompt: 'p',
    encouragementPrompt: 'e',
    encouragementImages: 'not a list',
    tutorialScript: 'never applied',
  });
  const s = useExperienceStore.getState();
  expect([s.mascotPath, s.mascotPrompt, s.encouragementPrompt]).toEqual([
    'zeb://localhost/m.png',
    'p',
    'e',
  ]);
  expect(s.tutorialScript).toBe(initialExperience.tutorialScript);
});

test('empty, zero and false members leave the stored values', () => {
  useExperienceStore.getState().setMascotPrompt('kept');
  useExperienceStore.getState().setEncouragementImages(['kept.jpg']);
  applyAppConfig({
    mascotPrompt: '',
    encouragementImages: [],
    imageDisplayScale: 0,
    tutorialScript: false,
  });
  expect(useExperienceStore.getState().mascotPrompt).toBe('kept');
  expect(useExperienceStore.getState().encouragementImages).toEqual(['kept.jpg']);
  expect(useGenerationSettingsStore.getState().imageDisplayScale).toBe(1);
});

test('a 404 applies nothing; the fetch bypasses caches with "?v="', async () => {
  const fetchMock = vi.fn(async () => new Response('', { status: 404 }));
  vi.stubGlobal('fetch', fetchMock);
  await loadAppConfig({ now: () => 1234 });
  expect(fetchMock).toHaveBeenCalledWith('zeb://localhost/app-config.json?v=1234');
  expect(useExperienceStore.getState()).toEqual(initialExperience);
});
