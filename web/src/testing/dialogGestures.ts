// The gestures whose end a desktop dialog waits for, each with the step of
// the hand that ends it.
import { pressWaitMs } from '../ui/presses/pressWait';
import { passed, typed, type Press } from './presses';

export const gesturesEndedBy: [string, Press, Press][] = [
  [
    'a triple-click',
    (user, target) => user.tripleClick(target),
    async () => {
      await passed(pressWaitMs());
    },
  ],
  ['Return held down', typed('{Enter>30}'), (user) => user.keyboard('{/Enter}')],
];
