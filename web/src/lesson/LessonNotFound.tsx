export function LessonNotFound({ onBack }: { onBack: () => void }) {
  return (
    <main className="flex min-h-screen-area flex-col items-center justify-center gap-6 bg-paper-muted p-6">
      <p className="text-2xl font-bold">Chưa tìm thấy bài học này.</p>
      <button
        type="button"
        onClick={onBack}
        className="min-h-16 rounded-2xl bg-mint-deep px-8 text-xl font-bold text-white"
      >
        Quay lại
      </button>
    </main>
  );
}
