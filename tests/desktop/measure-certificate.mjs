// Prints, for the desktop window, the certificate's save from Return pressed
// in the GTK save dialog to the written file, against the same dialog and
// `write_binary_file` alone with the same payload; and, since the page times
// `write_binary_file` alone, how much of either is the dialog itself. Medians
// of several runs. Not a pass/fail check.
//
//   xvfb-run -a -s "-screen 0 1600x1000x24 -noreset" node tests/desktop/measure-certificate.mjs [runs]
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { CERTIFICATE_SAVE_OPTIONS } from '../e2e/support/pictures.mjs';
import {
  answerSaveDialog,
  launchWindow,
  openCertificateWindow,
  pressSave,
  waitForDialog,
} from './certificateWindow.mjs';

const runs = Number(process.argv[2] ?? 5);
const median = (list) => [...list].sort((a, b) => a - b)[list.length >> 1];
const work = mkdtempSync(path.join(tmpdir(), 'quillamo-measure-certificate-'));

/** The page scenario (`post` in scope): the save dialog, then `write_binary_file` with `base64Data`. */
const writeAloneScript = (base64Data) => `
  const target = JSON.parse(await post('plugin:dialog|save', ${JSON.stringify(CERTIFICATE_SAVE_OPTIONS)}));
  const started = performance.now();
  await post('write_binary_file', { path: target, base64Data: ${JSON.stringify(base64Data)} });
  return JSON.stringify({ write: performance.now() - started });`;

try {
  const saves = [];
  const writes = [];
  const inPage = [];
  for (let i = 0; i < runs; i++) {
    const certificate = path.join(work, `certificate-${i}.png`);
    const window = await openCertificateWindow(work);
    try {
      pressSave(window);
      saves.push(await answerSaveDialog(await waitForDialog(window), certificate));
    } finally {
      await window.close();
    }

    const bytes = readFileSync(certificate);
    const script = path.join(work, 'write-alone.js');
    writeFileSync(script, writeAloneScript(bytes.toString('base64')));
    const plain = launchWindow(work, `alone-${i}`, {
      QUILLAMO_DESKTOP_PROBE_SCENARIO: script,
      QUILLAMO_DESKTOP_PROBE_HOLD_MS: '0',
    });
    try {
      const shown = { id: await plain.windowId(), pid: plain.pid };
      const file = path.join(work, `alone-${i}.png`);
      writes.push(await answerSaveDialog(await waitForDialog(shown), file, bytes.length));
      inPage.push((await plain.report()).scenario.write);
    } finally {
      await plain.close();
    }
  }
  const size = readFileSync(path.join(work, 'certificate-0.png')).length;
  console.log(`runs: ${runs} (median), desktop window (WebKitGTK)`);
  console.log(
    `certificate save ${median(saves).toFixed(0)} ms against write_binary_file alone ` +
      `${median(writes).toFixed(0)} ms (${(median(saves) / median(writes)).toFixed(2)}x; ` +
      `PNG ${Math.round(size / 1024)} KiB), from Return in the dialog to the written file`,
  );
  const dialog = median(writes) - median(inPage);
  console.log(
    `  of which the dialog, from Return to its answer in the page, ~${dialog.toFixed(0)} ms; ` +
      `from the answer: certificate ~${(median(saves) - dialog).toFixed(0)} ms, ` +
      `write_binary_file ${median(inPage).toFixed(0)} ms`,
  );
} finally {
  rmSync(work, { recursive: true, force: true });
}
