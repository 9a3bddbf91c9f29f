import './animationEvents';
import { afterEach } from 'vitest';
import { cleanup, configure } from '@testing-library/react';
import { forgetHeldLessons } from '../content/heldLessonsCache';

// A busy machine (CI may have two cores) must not turn a slow render into a failure.
configure({ asyncUtilTimeout: 5000 });

afterEach(() => {
  cleanup();
  // Each test brings its own packs.
  forgetHeldLessons();
});
