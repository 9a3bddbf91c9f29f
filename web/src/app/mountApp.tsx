import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { App } from './App';
import { ErrorBoundary } from './ErrorBoundary';
import { installGestureGuard } from '../ui/presses/gestureGuard';
import { AfterGestureContext, installGestureEnd } from '../ui/presses/gestureEnd';

const root = document.getElementById('root');
if (root) {
  // Before any control listens, the gesture's end ahead of the guard, which
  // may swallow a press the end must still count.
  const gestureEnd = installGestureEnd(window);
  installGestureGuard(window);
  // React replaces the waiting view the page file carries.
  createRoot(root).render(
    <StrictMode>
      <ErrorBoundary>
        <AfterGestureContext.Provider value={gestureEnd.afterGesture}>
          <App />
        </AfterGestureContext.Provider>
      </ErrorBoundary>
    </StrictMode>,
  );
}
