import { useState } from 'react';
import { BackButton } from '../../ui/BackButton';
import { ParentDashboard } from './ParentDashboard';
import { ParentGate } from './ParentGate';
import { themeColor } from '../../styles/themeColors';

export interface ParentScreenProps {
  onBack: () => void;
  /** The content server's base URL, for the content update. */
  baseUrl: string;
}

/** Locked behind the gate each time it is shown. */
export function ParentScreen({ onBack, baseUrl }: ParentScreenProps) {
  const [unlocked, setUnlocked] = useState(false);
  return (
    <main
      className={`min-h-screen-area p-8 ${unlocked ? '' : 'flex flex-col items-center justify-center'}`}
      style={{ background: themeColor.paperMuted }}
    >
      {unlocked ? (
        <div className="mx-auto flex max-w-[672px] flex-col gap-6">
          <BackButton onClick={onBack} />
          <h1 className="text-3xl font-bold" style={{ color: themeColor.violet }}>
            👪 Phụ huynh
          </h1>
          <ParentDashboard baseUrl={baseUrl} />
        </div>
      ) : (
        <>
          {/* The way back for a child who cannot answer. */}
          <BackButton onClick={onBack} fixed />
          <ParentGate onUnlock={() => setUnlocked(true)} onCancel={onBack} />
        </>
      )}
    </main>
  );
}
