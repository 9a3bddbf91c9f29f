// Lays the content's "app-config.json" over the experience and generation
// settings. Members are applied in a fixed order; an absent or empty member is
// skipped, and the first member of the wrong type ends the load, keeping what
// was applied before it.
import { systemClock, type Clock } from '../lib/clock';
import { ABOUT_FIELD_KEYS, useExperienceStore, type SfxKind } from '../stores/experienceStore';
import { useGenerationSettingsStore } from '../stores/generationSettingsStore';
import { appConfigUrl, contentUrl } from './contentUrls';
import { freshUrl } from './fetchJsonCatalog';

class WrongType extends Error {}

const isSkipped = (v: unknown) =>
  v === undefined ||
  v === null ||
  v === '' ||
  v === 0 ||
  v === false ||
  (Array.isArray(v) && v.length === 0);

function expectText(v: unknown): string {
  if (typeof v !== 'string') throw new WrongType();
  return v;
}

const SFX_KINDS: SfxKind[] = ['correct', 'wrong', 'celebrate'];

export function applyAppConfig(config: unknown): void {
  if (typeof config !== 'object' || config === null) return;
  const c = config as Record<string, unknown>;
  const experience = useExperienceStore.getState();
  const when = (value: unknown, apply: (v: unknown) => void) => {
    if (!isSkipped(value)) apply(value);
  };
  try {
    when(c.mascotPath, (v) => experience.setMascot(contentUrl(expectText(v))));
    when(c.mascotPrompt, (v) => experience.setMascotPrompt(expectText(v)));
    when(c.encouragementPrompt, (v) => experience.setEncouragementPrompt(expectText(v)));
    when(c.encouragementImages, (v) => {
      if (!Array.isArray(v)) throw new WrongType();
      experience.setEncouragementImages(v.map((p) => contentUrl(expectText(p))));
    });
    when(c.tutorialScript, (v) => experience.setTutorialScript(expectText(v)));
    for (const key of ABOUT_FIELD_KEYS) {
      when(c[key], (v) => experience.setAboutField(key, expectText(v)));
    }
    when(c.sfx, (sfx) => {
      if (typeof sfx !== 'object') throw new WrongType();
      const members = sfx as Record<string, unknown>;
      for (const kind of SFX_KINDS) {
        when(members[kind], (v) => experience.setSfx(kind, contentUrl(expectText(v))));
      }
    });
    when(c.imageDisplayScale, (v) => {
      if (typeof v !== 'number') throw new WrongType();
      useGenerationSettingsStore.getState().setImageDisplayScale(v);
    });
  } catch (error) {
    if (!(error instanceof WrongType)) throw error;
  }
}

/** One load of "app-config.json"; any failure ends it silently. */
export async function loadAppConfig(clock: Clock = systemClock): Promise<void> {
  try {
    const response = await fetch(freshUrl(appConfigUrl(), clock));
    if (!response.ok) return;
    applyAppConfig(await response.json());
  } catch {
    // No config, or an unreadable one: the stored values stay.
  }
}
