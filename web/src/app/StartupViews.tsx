import { ColorButton } from '../ui/ColorButton';
import { FailureText } from '../ui/FailureText';
import { startupWaitingClass, startupWaitingText } from './startupWaiting';

export function StartupWaiting() {
  return <div className={startupWaitingClass}>{startupWaitingText}</div>;
}

export interface StartupFailureProps {
  failure: string;
  onRetry: () => void;
  onOpenDownloads: () => void;
}

/**
 * The packs could not be loaded: the host's message and two ways on. The
 * view is drawn anew after each try, so "Thử lại" takes the focus as it
 * appears: a try that fails again leaves the focus on it, not on the page.
 */
export function StartupFailure({ failure, onRetry, onOpenDownloads }: StartupFailureProps) {
  return (
    <div
      role="alert"
      className="flex min-h-screen-area flex-col items-center justify-center gap-4 p-8 text-center bg-paper-muted"
    >
      <h1 className="text-2xl font-bold text-coral">Không mở được gói nội dung</h1>
      <p className="max-w-md text-coral-deep">
        <FailureText text={failure} />
      </p>
      <div className="flex flex-wrap justify-center gap-3">
        <ColorButton color="mint" onClick={onRetry} autoFocus>
          Thử lại
        </ColorButton>
        <ColorButton color="violet" onClick={onOpenDownloads}>
          Tải gói nội dung
        </ColorButton>
      </div>
    </div>
  );
}
