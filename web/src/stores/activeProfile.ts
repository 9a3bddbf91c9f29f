import { useProfileStore } from './profileStore';

export interface ActiveProfile {
  id: string | null;
  /** "Bé" when the active id matches no profile. */
  name: string;
  avatar: string | null;
  count: number;
}

/** The active learner as the screens show it. */
export function useActiveProfile(): ActiveProfile {
  const profiles = useProfileStore((s) => s.profiles);
  const activeId = useProfileStore((s) => s.activeProfileId);
  const active = profiles.find((p) => p.id === activeId);
  return {
    id: active?.id ?? null,
    name: active?.name ?? 'Bé',
    avatar: active?.avatar ?? null,
    count: profiles.length,
  };
}
