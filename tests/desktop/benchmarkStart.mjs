// Start-up shared by the benchmarks that measure the window against the bare
// WebKitGTK window (webkit-bare-window): the build folder, the number of runs
// asked for, and a run of the calling script under its own Xvfb.
import { execFileSync } from 'node:child_process';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const buildDir = path.resolve(root, process.env.QUILLAMO_BUILD_DIR ?? 'build');

/** The runs asked for on the command line, or `fallback`. */
export const runsAsked = (fallback) => Number(process.argv[2] ?? fallback);

/**
 * Returns at once when already under the benchmark's Xvfb. Otherwise builds
 * the bare window, runs the script of `scriptUrl` (its import.meta.url) again
 * under Xvfb with the same arguments, and exits.
 */
export function runUnderXvfb(scriptUrl) {
  if (process.env.QUILLAMO_BENCHMARK_UNDER_XVFB) return;
  execFileSync('cmake', ['--build', buildDir, '--target', 'webkit-bare-window'], {
    stdio: 'ignore',
  });
  execFileSync(
    'xvfb-run',
    [
      '-a',
      '-s',
      '-screen 0 1600x1000x24 -noreset',
      process.execPath,
      fileURLToPath(scriptUrl),
    ].concat(process.argv.slice(2)),
    { stdio: 'inherit', env: { ...process.env, QUILLAMO_BENCHMARK_UNDER_XVFB: '1' } },
  );
  process.exit(0);
}
