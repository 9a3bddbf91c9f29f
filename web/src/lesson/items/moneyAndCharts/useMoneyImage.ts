import { useEffect, useState } from 'react';
import { moneyImageUrl } from '../../../content/contentUrls';
import { moneyImageExists } from '../../../content/probeLessonAssets';

/** The banknote picture of a denomination and whether the packs hold it; absent until known. */
export function useMoneyImage(denomination: number): { path: string; exists: boolean } {
  const [known, setKnown] = useState<{ denomination: number; exists: boolean } | null>(null);
  useEffect(() => {
    let current = true;
    moneyImageExists(denomination).then(
      (exists) => {
        if (current) setKnown({ denomination, exists });
      },
      () => undefined,
    );
    return () => {
      current = false;
    };
  }, [denomination]);
  return {
    path: moneyImageUrl(denomination),
    exists: known?.denomination === denomination && known.exists,
  };
}
