// Helpers for the lesson tests: a fixed environment, content served from a
// table instead of the network, and the stores put back between tests.
import { act, render, type RenderResult } from '@testing-library/react';
import type { ReactElement } from 'react';
import { fakeHost } from '../../bridge/fake';
import { useExperienceStore } from '../../stores/experienceStore';
import { useGenerationSettingsStore } from '../../stores/generationSettingsStore';
import { useProgressStore } from '../../stores/progressStore';
import type { ItemProps } from '../kit/itemProps';
import { LessonEnvironmentContext, type LessonEnvironment } from '../kit/lessonEnvironment';
import type { AnswerValue, ItemOf, ItemType } from '../types';

/** Randomness that leaves every shuffled list in its given order. */
export const keepOrder = () => 0.999;

export const FIXED_ENVIRONMENT: LessonEnvironment = { random: keepOrder, clock: { now: () => 42 } };

export function renderInEnvironment(
  ui: ReactElement,
  environment = FIXED_ENVIRONMENT,
): RenderResult {
  return render(
    <LessonEnvironmentContext.Provider value={environment}>{ui}</LessonEnvironmentContext.Provider>,
  );
}

/**
 * Members of an item of type `T`, named as the contract names them; their
 * values may be of any kind, as in a pack edited by hand.
 */
export type ItemFields<T extends ItemType> = T extends ItemType
  ? { [K in keyof ItemOf<T>]?: unknown }
  : never;

/** Members of an item of any type, as a table of cases over several types gives them. */
export type DocumentFields = ItemFields<ItemType> & { answer?: AnswerValue };

/** An item of `type` with the given members; the members left out stay out. */
export function makeItem<T extends ItemType>(type: T, fields?: ItemFields<T>): ItemOf<T> {
  // Taken as given: the values need not be of the contract's kinds.
  return { type, audio: `Câu hỏi ${type}`, ...fields } as unknown as ItemOf<T>;
}

export function renderItem<T extends ItemType>(
  Renderer: (props: ItemProps<T>) => ReactElement,
  item: ItemOf<T>,
  onSolved: (firstTry: boolean) => void = () => undefined,
): RenderResult {
  return renderInEnvironment(
    <Renderer item={item} lessonId="bai-test" stepIndex={1} itemIndex={2} onSolved={onSolved} />,
  );
}

/**
 * Serves content URLs from `entries` (a JSON value, or a Response for a status
 * or a raw body); anything else answers 404. Packs hold those entries and the listed asset paths.
 */
export function stubContent(entries: Record<string, unknown> = {}, assets: readonly string[] = []) {
  const fetchMock = vi.fn(async (input: RequestInfo | URL, init?: RequestInit) => {
    const url = String(input).replace(/\?.*$/, '');
    const path = url.replace(/^zeb:\/\/localhost\//, '');
    if (init?.method === 'HEAD')
      return new Response(null, { status: assets.includes(path) ? 200 : 404 });
    if (!(path in entries)) return new Response('', { status: 404 });
    const entry = entries[path];
    return entry instanceof Response ? entry : new Response(JSON.stringify(entry), { status: 200 });
  });
  vi.stubGlobal('fetch', fetchMock);
  fakeHost.reset();
  fakeHost.handle('content_asset_exists', ({ logicalPath }) => {
    const path = String(logicalPath);
    return path in entries || assets.includes(path);
  });
  return fetchMock;
}

/** Puts the stores the lesson reads back to their defaults. */
export function resetLessonStores(): void {
  useProgressStore.getState().resetForRelease();
  useExperienceStore.setState({
    sfx: { correct: null, wrong: null, celebrate: null },
    encouragementImages: [],
  });
  useGenerationSettingsStore.setState({ imageDisplayScale: 1 });
}

/** Lets one frame pass and pending requests and their handlers run (fake timers on). */
export async function settle(): Promise<void> {
  await act(async () => {
    await vi.advanceTimersByTimeAsync(AFTER_PAINT_MS);
  });
}

/** A frame of the faked clock (16 ms) and the timer after it: requests begun after a paint. */
const AFTER_PAINT_MS = 20;

export function advance(ms: number): void {
  act(() => {
    vi.advanceTimersByTime(ms);
  });
}

/** The usual frame of a renderer test: fake timers, default stores, no content. */
export function setUpItemTests(): void {
  beforeEach(() => {
    vi.useFakeTimers();
    resetLessonStores();
    stubContent();
  });
  afterEach(() => {
    vi.useRealTimers();
  });
}
