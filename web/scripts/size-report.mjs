// Prints the Brotli-compressed size of every file of the built front end
// (each file compressed on its own, as the program embeds them) and the
// total; exits 1 when the total exceeds the budget.
//   node scripts/size-report.mjs [dist folder] [--budget BYTES]
import { readdirSync, readFileSync } from 'node:fs';
import { join, relative } from 'node:path';
import { brotliCompressSync, constants } from 'node:zlib';

const DEFAULT_BUDGET = 1_142_087;

const args = process.argv.slice(2);
const budgetAt = args.indexOf('--budget');
const budget = budgetAt >= 0 ? Number(args[budgetAt + 1]) : DEFAULT_BUDGET;
const positional = budgetAt >= 0 ? args.toSpliced(budgetAt, 2) : args;
const root = positional[0] ?? new URL('../dist', import.meta.url).pathname;

function* files(folder) {
  for (const entry of readdirSync(folder, { withFileTypes: true })) {
    const path = join(folder, entry.name);
    if (entry.isDirectory()) yield* files(path);
    else yield path;
  }
}

let raw = 0;
let compressed = 0;
const rows = [];
for (const path of files(root)) {
  const content = readFileSync(path);
  const size = brotliCompressSync(content, {
    params: { [constants.BROTLI_PARAM_QUALITY]: 11 },
  }).length;
  raw += content.length;
  compressed += size;
  rows.push([size, content.length, `/${relative(root, path)}`]);
}
rows.sort((a, b) => b[0] - a[0]);
for (const [size, length, path] of rows)
  console.log(`${String(size).padStart(9)} ${String(length).padStart(9)} ${path}`);
console.log(
  `total: ${compressed} bytes Brotli-compressed for ${raw} bytes in ${rows.length} files (budget ${budget})`,
);
if (compressed > budget) {
  console.error(`over budget by ${compressed - budget} bytes`);
  process.exit(1);
}
