// The stores read their records as their modules load: a record found
// damaged comes back from the host's copies first, and only then are the
// application's modules loaded and mounted.
import { learnerStorageRecordCopies } from '../bridge/commands';
import { restoreFromCopies } from '../stores/keeping/restoreFromCopies';
import { browserStoreDeps } from '../stores/keeping/storeDeps';

void restoreFromCopies(browserStoreDeps, learnerStorageRecordCopies)
  // A record left damaged is its store's to read: the application starts all the same.
  .catch(() => undefined)
  .then(() => import('./mountApp'));
