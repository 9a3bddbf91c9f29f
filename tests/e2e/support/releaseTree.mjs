// A stand-in for the tree the release builder works on (QUILLAMO_APP_DIR is
// its app folder): both version files at 0.1.7 and a fake toolchain as
// scripts/build-release.sh, run by the build line in the app folder.
import { existsSync, readFileSync } from 'node:fs';
import { chmod, mkdir, writeFile } from 'node:fs/promises';
import path from 'node:path';
import { commandRequest } from '../drivers/host.mjs';

const versionFiles = ['packaging/host-config.json', 'web/package.json'];

/**
 * A toolchain that never ends by itself: it notes its own process id and
 * that of a child it waits for, then touches "started".
 */
export const waitingToolchain = [
  'echo $$ > toolchain.pid',
  'sleep 600 &',
  'echo $! > sleeper.pid',
  'touch started',
  'wait',
];

/** The tree under `studio` (its app folder `studio/app`) with the toolchain's `lines`. */
export async function makeReleaseTree(studio, lines) {
  const app = path.join(studio, 'app');
  for (const file of versionFiles) {
    await mkdir(path.dirname(path.join(app, file)), { recursive: true });
    await writeFile(path.join(app, file), '{\n  "version": "0.1.7"\n}\n');
  }
  const script = path.join(app, 'scripts/build-release.sh');
  await mkdir(path.dirname(script), { recursive: true });
  await writeFile(script, ['#!/bin/sh', ...lines, ''].join('\n'));
  await chmod(script, 0o755);
  const releases = path.join(studio, 'releases');
  return {
    app,
    releases,
    /** The version each version file holds now. */
    versions: () =>
      versionFiles.map((file) => JSON.parse(readFileSync(path.join(app, file), 'utf8')).version),
    /** Whether a build was recorded, or left its journal of a bumped version. */
    recorded: () =>
      ['history.json', '.build-in-progress.json'].filter((f) => existsSync(path.join(releases, f))),
    /** The process ids the waiting toolchain noted. */
    toolchainPids: () =>
      ['toolchain.pid', 'sleeper.pid'].map((f) => Number(readFileSync(path.join(app, f), 'utf8'))),
  };
}

/** Whether the process `pid` has ended (gone, or a zombie no one has reaped yet). */
export function hasEnded(pid) {
  try {
    return /^\d+ \(.*\) Z /.test(readFileSync(`/proc/${pid}/stat`, 'utf8'));
  } catch {
    return true;
  }
}

/** run_release_build with `note`, asked of the --serve `host` as the page asks it. */
export function requestReleaseBuild(host, note) {
  return commandRequest(host, 'run_release_build', JSON.stringify({ note }));
}
