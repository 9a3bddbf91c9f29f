// A scripted speech synthesis: records what was spoken and lets the test end it.
export interface SpokenUtterance {
  text: string;
  lang: string;
  rate: number;
  end(): void;
}

export function installSpeechStub() {
  const spoken: SpokenUtterance[] = [];
  const cancel = vi.fn();
  class Utterance {
    lang = '';
    rate = 1;
    onend: (() => void) | null = null;
    onerror: (() => void) | null = null;
    constructor(public text: string) {}
  }
  vi.stubGlobal('SpeechSynthesisUtterance', Utterance);
  vi.stubGlobal('speechSynthesis', {
    cancel,
    speak: (u: Utterance) =>
      spoken.push({ text: u.text, lang: u.lang, rate: u.rate, end: () => u.onend?.() }),
  });
  return { spoken, cancel };
}
