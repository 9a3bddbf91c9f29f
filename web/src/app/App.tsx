// The root: start-up states, the once-per-profile reset, the app-config load
// once content is ready, and the router; above every screen, the banners that
// say when the child's progress is not being kept.
import { useState } from 'react';
import { useAppConfigLoader } from '../content/useAppConfigLoader';
import { PackDownloadScreen } from '../screens/download/PackDownloadScreen';
import { useProfileStore } from '../stores/profileStore';
import { contentServerBaseUrl as configuredBaseUrl } from './contentServerBaseUrl';
import { initialRouterState, type RouterState } from './router';
import { Router } from './Router';
import { StartupFailure, StartupWaiting } from './StartupViews';
import { WithStorageBanners } from './StorageBanners';
import { useFirstRunReset } from './useFirstRunReset';
import { useStartup } from './useStartup';
import { useStorageStatusChecks } from './useStorageStatusChecks';

interface AppProps {
  contentServerBaseUrl?: string;
}

export function App(props: AppProps) {
  useStorageStatusChecks();
  const [route, setRoute] = useState<RouterState>(() =>
    initialRouterState(useProfileStore.getState().profiles.length),
  );
  // A lesson needs the window's height for its step and its way forward.
  return (
    <WithStorageBanners compact={route.screen === 'lesson'}>
      <CurrentScreen {...props} route={route} setRoute={setRoute} />
    </WithStorageBanners>
  );
}

interface CurrentScreenProps extends AppProps {
  route: RouterState;
  setRoute: (next: RouterState) => void;
}

function CurrentScreen(props: CurrentScreenProps) {
  const { contentServerBaseUrl = configuredBaseUrl, route, setRoute } = props;
  const startup = useStartup(contentServerBaseUrl);
  useAppConfigLoader(startup.state === 'ready');
  useFirstRunReset();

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
