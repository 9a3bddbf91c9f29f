import { useRef, useState, type RefObject } from 'react';
import { writeBinaryFile } from '../../bridge/commands';
import { saveFileDialog } from '../../bridge/plugins';
import { errorText } from '../../lib/errorText';
import { useMounted } from '../useMounted';
import { svgToPngBase64 } from './svgToPng';

export interface CertificateSave {
  saving: boolean;
  error: string | null;
  save(): Promise<void>;
}

/**
 * Saving the drawing as "giay-khen-lop-<grade>.png" where the user chooses.
 * A press while a save runs starts nothing; an outcome arriving after the
 * overlay has closed is not shown.
 */
export function useCertificateSave(
  grade: number,
  drawing: RefObject<SVGSVGElement | null>,
): CertificateSave {
  const [saving, setSaving] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const running = useRef(false);
  const mounted = useMounted();

  const save = async () => {
    if (running.current) return;
    setError(null);
    const svg = drawing.current;
    if (!svg) return;
    running.current = true;
    setSaving(true);
    try {
      const path = await saveFileDialog({
        defaultPath: `giay-khen-lop-${grade}.png`,
        filters: [{ name: 'PNG', extensions: ['png'] }],
      });
      if (typeof path !== 'string' || path === '') return;
      const base64Data = await svgToPngBase64(svg);
      await writeBinaryFile({ path, base64Data });
    } catch (failure) {
      if (mounted.current) setError(errorText(failure));
    } finally {
      running.current = false;
      if (mounted.current) setSaving(false);
    }
  };

  return { saving, error, save };
}
