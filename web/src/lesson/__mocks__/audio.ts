// What `vi.mock('…/audio')` puts in place of the lesson's sounds: silent stubs.
export const playSoundOnce = vi.fn();
export const stopAllAudio = vi.fn();
