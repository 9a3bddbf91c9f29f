// A narration clip of real speech, made as an author makes one, packed where
// the page's narration finds it; and the page-side script that plays it.
//
// espeak-ng speaks a sentence, sox turns it into 16-bit PCM at 24 kHz, the AI
// service stand-in answers it to generate_audio_asset (through quillamo-invoke),
// and the Ogg Opus clip that command wrote is packed into grade 1 at the
// narration path of the settings screen's "try it" speaker.
import { execFileSync } from 'node:child_process';
import { cp, mkdir, mkdtemp, readFile, rm, stat } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { startAiStandin } from '../drivers/authoringHarness.mjs';
import { buildDir } from '../drivers/host.mjs';
import { buildPack, samplePacks } from '../drivers/learnerHarness.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../..');

/** The settings screen's speaker: its text and the narration it plays. */
export const narrationText = 'Con bấm vào loa để nghe câu hỏi nhé!';
const narration = { lessonId: 'tutorial-intro', stepIndex: 0, itemIndex: 0 };
const clipPath = `assets/audio/${narration.lessonId}/${narration.stepIndex}-${narration.itemIndex}.opus`;

/**
 * The sample packs with grade 1 packed again holding the clip.
 * Answers { packsDir, samples (at 24 kHz), remove() }.
 */
export async function makeNarrationPacks() {
  const work = await mkdtemp(path.join(tmpdir(), 'quillamo-narration-'));
  const remove = () => rm(work, { recursive: true, force: true });
  try {
    const wav = path.join(work, 'speech.wav');
    const pcm = path.join(work, 'speech.pcm');
    execFileSync('espeak-ng', ['-v', 'vi', '-w', wav, narrationText]);
    execFileSync('sox', [
      wav,
      '-r',
      '24000',
      '-c',
      '1',
      '-b',
      '16',
      '-e',
      'signed-integer',
      '-L',
      '-t',
      'raw',
      pcm,
    ]);
    const samples = (await stat(pcm)).size / 2;

    const standin = await startAiStandin(work);
    try {
      const env = {
        ...process.env,
        XDG_DATA_HOME: path.join(work, 'data'),
        QUILLAMO_APP_DIR: path.join(work, 'studio', 'app'),
        QUILLAMO_AI_BASE_URL: standin.baseUrl,
      };
      delete env.ZEB_PACKS_DIR;
      const invoke = (command, args) =>
        JSON.parse(
          execFileSync(path.join(buildDir, 'quillamo-invoke'), [command, JSON.stringify(args)], {
            env,
            encoding: 'utf8',
            stdio: ['ignore', 'pipe', 'ignore'],
          }),
        );
      invoke('save_credentials', { path: standin.keyFile });
      const replies = {
        'gemini-2.5-flash-preview-tts': [
          {
            inline: (await readFile(pcm)).toString('base64'),
            mimeType: 'audio/L16;codec=pcm;rate=24000',
          },
        ],
      };
      await standin.script(replies);
      const { path: clip } = invoke('generate_audio_asset', {
        ...narration,
        text: narrationText,
        maxRetries: 0,
      });

      const packsDir = path.join(work, 'packs');
      await cp(samplePacks, packsDir, { recursive: true });
      const grade1 = path.join(work, 'g1-source');
      await cp(path.join(root, 'content/sample/g1'), grade1, { recursive: true });
      await mkdir(path.dirname(path.join(grade1, clipPath)), { recursive: true });
      await cp(clip, path.join(grade1, clipPath));
      buildPack(grade1, path.join(packsDir, 'g1.pack'), 'g1');
      return { packsDir, samples, remove };
    } finally {
      await standin.stop();
    }
  } catch (error) {
    await remove();
    throw error;
  }
}

/**
 * The body of an async function run in the page on home: opens the settings
 * screen, presses the speaker and answers, as JSON text, how the page's
 * narration ended: { ended, duration, position } or { error } or { timedOut }.
 */
export const narrationScenario = `
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const until = async (find, what) => {
  for (const deadline = Date.now() + 20000; ; await sleep(50)) {
    const found = find();
    if (found) return found;
    if (Date.now() > deadline) throw new Error('no ' + what);
  }
};
const settings = await until(
  () => [...document.querySelectorAll('aside button')].find((b) => b.textContent.trim().endsWith('Cài đặt')),
  'settings button');
settings.click();
const speaker = await until(
  () => document.querySelector('button[aria-label=${JSON.stringify(narrationText)}]'), 'speaker');

// The narration plays the clip it fetched from a blob URL through an audio
// element of its own (the audio library also plays silent elements of its
// own on the first press): follow the clip's element to its end.
const trace = [];
const outcome = new Promise((resolve) => {
  const play = HTMLMediaElement.prototype.play;
  HTMLMediaElement.prototype.play = function (...args) {
    const element = this;
    if (element.src.startsWith('blob:')) {
      trace.push('play');
      for (const name of ['loadedmetadata', 'playing', 'waiting', 'stalled', 'pause']) {
        element.addEventListener(name, () => trace.push(name + '@' + element.currentTime));
      }
      element.addEventListener('ended', () =>
        resolve({ ended: true, duration: element.duration, position: element.currentTime }), { once: true });
      element.addEventListener('error', () =>
        resolve({ error: element.error ? element.error.code : 'unknown' }), { once: true });
    }
    return play.apply(element, args);
  };
});
// Until the page has heard that the packs hold the clip, a press speaks with
// synthesis instead; a press that fetches the clip is the one to follow.
let fetched = false;
const fetchPage = window.fetch;
window.fetch = function (input, init) {
  if (String(input && input.url ? input.url : input).includes(${JSON.stringify(clipPath)})) fetched = true;
  return fetchPage.call(this, input, init);
};
for (const deadline = Date.now() + 20000; !fetched; await sleep(100)) {
  if (Date.now() > deadline) throw new Error('the clip was never fetched');
  speaker.click();
}
return JSON.stringify(await Promise.race([outcome, sleep(20000).then(() => ({ timedOut: true, trace }))]));
`;
