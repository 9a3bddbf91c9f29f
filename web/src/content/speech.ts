// Speech synthesis in Vietnamese, the fallback voice of every narration.
export const SYNTHESIS_RATE_FACTOR = 0.9;

const synthesis = (): SpeechSynthesis | undefined =>
  typeof window !== 'undefined' &&
  'speechSynthesis' in window &&
  typeof SpeechSynthesisUtterance !== 'undefined'
    ? window.speechSynthesis
    : undefined;

export function cancelSpeech(): void {
  synthesis()?.cancel();
}

/** Speaks the text; onEnd runs when it ends or fails, or at once without a voice. */
export function speakWithSynthesis(text: string, onEnd?: () => void, rate = 1): void {
  const speech = synthesis();
  if (!speech) {
    onEnd?.();
    return;
  }
  speech.cancel();
  const utterance = new SpeechSynthesisUtterance(text);
  utterance.lang = 'vi-VN';
  utterance.rate = SYNTHESIS_RATE_FACTOR * rate;
  if (onEnd) {
    utterance.onend = () => onEnd();
    utterance.onerror = () => onEnd();
  }
  speech.speak(utterance);
}
