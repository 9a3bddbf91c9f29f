// The page file already shows the waiting view, styled by the sheet imported
// here. The application's script loads after that first frame: run at once,
// it would hold the window blank while the web view starts its compositor.
import '../styles/index.css';
import { afterFirstFrame } from './afterFirstFrame';

afterFirstFrame(() => void import('./boot'));
