// The certificate overlay of one grade, opened by home and by achievements.
import { useRef } from 'react';
import { avatarSrc } from '../../bridge';
import { shopItemImageUrl } from '../../content/contentUrls';
import { lessonsByGrade, type Grade } from '../../content/curriculum';
import { formatDateDmy } from '../../lib/clock';
import { useActiveProfile } from '../../stores/activeProfile';
import { useExperienceStore } from '../../stores/experienceStore';
import { useInventoryStore } from '../../stores/inventoryStore';
import { useProgressStore } from '../../stores/progressStore';
import { useEnvironment } from '../environment';
import { useDialogFocus } from '../useDialogFocus';
import { CertificateSvg } from './CertificateSvg';
import { useCertificateSave } from './useCertificateSave';
import { useDataUrl } from './useDataUrl';

export interface CertificateModalProps {
  grade: number;
  onClose: () => void;
}

export function CertificateModal({ grade, onClose }: CertificateModalProps) {
  const profile = useActiveProfile();
  const lessons = useProgressStore((s) => s.lessons);
  const look = useInventoryStore((s) => s.equipped.look);
  const mascotPath = useExperienceStore((s) => s.mascotPath);
  const { clock } = useEnvironment();
  const starsInGrade = (lessonsByGrade[grade as Grade] ?? []).reduce(
    (sum, lesson) => sum + (lessons[lesson.id]?.stars ?? 0),
    0,
  );
  const avatarPicture = useDataUrl(avatarSrc(profile.avatar));
  // A look the packs no longer hold leaves the plain mascot, as home shows it.
  const lookPicture = useDataUrl(look ? shopItemImageUrl(look, 'look') : null);
  const plainMascot = useDataUrl(mascotPath);
  const mascotSrc = lookPicture ?? plainMascot;
  const drawing = useRef<SVGSVGElement>(null);
  const { saving, error, save } = useCertificateSave(grade, drawing);
  const dialog = useDialogFocus<HTMLDivElement>(onClose);

  return (
    <div className="fixed inset-0 z-30 flex items-center justify-center bg-black/50 p-4">
      <div
        ref={dialog}
        role="dialog"
        aria-modal="true"
        aria-label={`Chứng nhận Lớp ${grade}`}
        tabIndex={-1}
        className="flex max-h-full w-full max-w-[672px] flex-col items-center gap-4 overflow-y-auto rounded-3xl bg-white p-6 shadow"
      >
        <CertificateSvg
          ref={drawing}
          childName={profile.name}
          grade={grade}
          starsInGrade={starsInGrade}
          dateStr={formatDateDmy(clock)}
          avatarSrc={avatarPicture}
          mascotSrc={mascotSrc}
        />
        {error && (
          <p role="alert" className="text-coral-deep">
            {error}
          </p>
        )}
        {/* Nothing here is focused on opening: the dialog takes the focus, so a
            second quick Return on what opened it saves nothing. */}
        <div className="flex gap-3">
          <button
            type="button"
            disabled={saving}
            onClick={() => void save()}
            className="rounded-2xl px-6 font-bold text-ink shadow disabled:opacity-50 bg-sun"
          >
            {saving ? 'Đang lưu...' : '📥 Tải về'}
          </button>
          <button
            type="button"
            onClick={onClose}
            className="rounded-2xl bg-white px-6 font-bold shadow"
          >
            Đóng
          </button>
        </div>
      </div>
    </div>
  );
}
