// The root: start-up states, the once-per-profile reset, the app-config load
// once content is ready, and the router.
import { useState } from 'react';
import { useAppConfigLoader } from '../content/useAppConfigLoader';
import { PackDownloadScreen } from '../screens/download/PackDownloadScreen';
import { useProfileStore } from '../stores/profileStore';
import { contentServerBaseUrl as configuredBaseUrl } from './contentServerBaseUrl';
import { initialRouterState, type RouterState } from './router';
import { Router } from './Router';
import { StartupFailure, StartupWaiting } from './StartupViews';
import { useFirstRunReset } from './useFirstRunReset';
import { useStartup } from './useStartup';

export function App({
  contentServerBaseUrl = configuredBaseUrl,
}: {
  contentServerBaseUrl?: string;
}) {
  const startup = useStartup(contentServerBaseUrl);
  useAppConfigLoader(startup.state === 'ready');
  useFirstRunReset();
  const [route, setRoute] = useState<RouterState>(() =>
    initialRouterState(useProfileStore.getState().profiles.length),
  );

  switch (startup.state) {
    case 'checking':
      return <StartupWaiting />;
    case 'downloading':
      return <PackDownloadScreen baseUrl={contentServerBaseUrl} onAllReady={startup.markReady} />;
    case 'error':
      return (
        <StartupFailure
          failure={startup.failure ?? ''}
          onRetry={startup.retry}
          onOpenDownloads={startup.openDownloads}
        />
      );
    case 'ready':
      return <Router state={route} navigate={setRoute} baseUrl={contentServerBaseUrl} />;
  }
}
