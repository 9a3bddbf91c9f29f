// The stores read their records as their modules load: a deletion a stop
// left half-way is finished and a record found damaged comes back from the
// host's copies first, every child's records still damaged are then kept
// aside and told at once (not when the child is picked), and only then are
// the application's modules loaded and mounted.
import { learnerStorageRecordCopies } from '../bridge/commands';
import { judgeEveryChild } from '../stores/keeping/judgeEveryChild';
import { finishDeletions } from '../stores/keeping/profileDeletions';
import { restoreFromCopies } from '../stores/keeping/restoreFromCopies';
import { browserStoreDeps } from '../stores/keeping/storeDeps';
import { profileRegistry } from '../stores/profileRegistry';

void Promise.resolve(browserStoreDeps)
  .then(finishDeletions)
  .then(() => restoreFromCopies(browserStoreDeps, learnerStorageRecordCopies))
  // A record left damaged is its store's to read: the application starts all the same.
  .catch(() => undefined)
  .then(() =>
    judgeEveryChild(
      browserStoreDeps,
      profileRegistry.load().profiles.map(({ id }) => id),
    ),
  )
  .catch(() => undefined)
  .then(() => import('./mountApp'));
