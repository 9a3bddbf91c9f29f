import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { App } from './App';
import { ErrorBoundary } from './ErrorBoundary';
import { installGestureGuard } from '../ui/presses/gestureGuard';

const root = document.getElementById('root');
if (root) {
  // Before any control listens: the rest of a gesture is judged first.
  installGestureGuard(window);
  // React replaces the waiting view the page file carries.
  createRoot(root).render(
    <StrictMode>
      <ErrorBoundary>
        <App />
      </ErrorBoundary>
    </StrictMode>,
  );
}
