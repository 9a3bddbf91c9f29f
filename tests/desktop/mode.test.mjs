// The desktop window tells the page it runs in authoring mode, through the
// mode tag of the page it serves, only when started with --authoring.
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, test } from 'node:test';
import { launchWindow } from './window.mjs';

const work = mkdtempSync(path.join(tmpdir(), 'quillamo-desktop-mode-'));
after(() => rmSync(work, { recursive: true, force: true }));

for (const [args, mode] of [
  [[], null],
  [['--authoring'], 'authoring'],
]) {
  test(`started with [${args}], the page's mode tag is ${mode}`, async () => {
    const window = launchWindow(
      work,
      `mode-${mode}`,
      { QUILLAMO_DESKTOP_PROBE_HOLD_MS: '0' },
      args,
    );
    let report;
    try {
      report = await window.report();
    } finally {
      await window.close();
    }
    assert.equal(report.page.mounted, true);
    assert.equal(report.page.mode, mode);
  });
}
