import { useEffect, useState } from 'react';
import { moneyImageUrl } from '../../../content/contentUrls';
import { moneyImageExists } from '../../../content/probeLessonAssets';
import { afterPaint } from '../../kit/afterPaint';

/**
 * The banknote picture of a denomination and whether the packs hold it; absent
 * until known, asked once the screen is painted (a group may show 24 notes).
 */
export function useMoneyImage(denomination: number): { path: string; exists: boolean } {
  const [known, setKnown] = useState<{ denomination: number; exists: boolean } | null>(null);
  useEffect(() => {
    let current = true;
    const cancel = afterPaint(() => {
      moneyImageExists(denomination).then(
        (exists) => {
          if (current) setKnown({ denomination, exists });
        },
        () => undefined,
      );
    });
    return () => {
      current = false;
      cancel();
    };
  }, [denomination]);
  return {
    path: moneyImageUrl(denomination),
    exists: known?.denomination === denomination && known.exists,
  };
}
