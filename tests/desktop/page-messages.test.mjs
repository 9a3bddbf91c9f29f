// The desktop window reads every page message with the strict reader: a
// message nested a million levels deep is refused with a message, for every
// kind of call, and the window stays up and answers the next command.
//
//   xvfb-run -a -s "-screen 0 1600x1000x24 -noreset" node --test tests/desktop/page-messages.test.mjs
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, test } from 'node:test';
import { launchWindow } from './window.mjs';

const work = mkdtempSync(path.join(tmpdir(), 'quillamo-desktop-messages-'));
after(() => rmSync(work, { recursive: true, force: true }));

const refusal = 'Dữ liệu gửi kèm lệnh lồng nhau sâu quá 512 cấp nên không được đọc';

test('a million-deep message is refused and the window answers the next command', async () => {
  const scenario = path.join(work, 'scenario.js');
  writeFileSync(
    scenario,
    `
const deep = '['.repeat(1000000) + ']'.repeat(1000000);
const send = (text) =>
  window.webkit.messageHandlers.ipc.postMessage(text).then(
    (answer) => ({ answer }),
    (e) => ({ refused: String(e?.message ?? e) }),
  );
const refused = [];
for (const cmd of ['upload_avatar', 'save_lesson', 'plugin:event|listen', 'plugin:dialog|open']) {
  refused.push(await send('{"cmd":' + JSON.stringify(cmd) + ',"args":' + deep + '}'));
}
refused.push(await send(deep));
const next = await send(JSON.stringify({ cmd: 'plugin:event|listen', args: { event: 'after' } }));
return JSON.stringify({ refused, next });
`,
  );
  const window = launchWindow(work, 'messages', {
    QUILLAMO_DESKTOP_PROBE_SCENARIO: scenario,
    QUILLAMO_DESKTOP_PROBE_HOLD_MS: '0',
  });
  const report = await window.report();
  assert.equal(await window.exited, 0);
  const { refused, next } = report.scenario;
  assert.deepEqual(refused, Array(5).fill({ refused: refusal }));
  assert.equal(typeof JSON.parse(next.answer), 'number');
});
