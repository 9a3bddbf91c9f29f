// jsdom has no AnimationEvent, so React would listen for the prefixed
// "webkitAnimationEnd" and miss the animation events that tests fire.
// It has to exist before React loads. Tests that run without a DOM skip it.
if (typeof window !== 'undefined' && !('AnimationEvent' in window)) {
  Object.assign(window, { AnimationEvent: class AnimationEvent extends Event {} });
}
