import { ColorButton } from './ColorButton';

// Placeholder of the grade certificate overlay until the certificate lands.
export interface CertificateModalProps {
  grade: number;
  onClose: () => void;
}

export function CertificateModal({ grade, onClose }: CertificateModalProps) {
  return (
    <div
      role="dialog"
      aria-label={`Chứng nhận Lớp ${grade}`}
      className="fixed inset-0 z-30 flex items-center justify-center bg-black/50"
    >
      <div className="flex flex-col items-center gap-4 rounded-3xl bg-white p-8 shadow">
        <p className="text-6xl">🏅</p>
        <h2 className="text-2xl font-bold" style={{ color: 'var(--color-violet)' }}>
          Con đã hoàn thành Lớp {grade}!
        </h2>
        <ColorButton color="mint" onClick={onClose}>
          Đóng
        </ColorButton>
      </div>
    </div>
  );
}
