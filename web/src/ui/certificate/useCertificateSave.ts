import { useRef, useState, type RefObject } from 'react';
import { writeBinaryFile } from '../../bridge/commands';
import { saveFileDialog } from '../../bridge/plugins';
import { errorText } from '../../lib/errorText';
import { useAfterGesture } from '../presses/gestureEnd';
import { useMounted } from '../useMounted';
import { svgToPngBase64 } from './svgToPng';

export interface CertificateSave {
  saving: boolean;
  error: string | null;
  save(): Promise<void>;
}

/**
 * Saving the drawing as "giay-khen-lop-<grade>.png" where the user chooses.
 * A press while a save runs starts nothing; the dialog is asked for once the
 * press's gesture is over, and not at all if the overlay closed meanwhile; an
 * outcome arriving after the overlay has closed is not shown.
 */
export function useCertificateSave(
  grade: number,
  drawing: RefObject<SVGSVGElement | null>,
): CertificateSave {
  const [saving, setSaving] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const running = useRef(false);
  const mounted = useMounted();
  const afterGesture = useAfterGesture();

  const save = async () => {
    if (running.current) return;
    setError(null);
    const svg = drawing.current;
    if (!svg) return;
    running.current = true;
    setSaving(true);
    try {
      const path = await afterGesture(() =>
        mounted.current
          ? saveFileDialog({
              defaultPath: `giay-khen-lop-${grade}.png`,
              filters: [{ name: 'PNG', extensions: ['png'] }],
            })
          : Promise.resolve(null),
      );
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
