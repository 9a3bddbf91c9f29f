// The Debian copyright file (machine-readable format 1.0) of what the program
// embeds: the hand-written paragraphs (packaging/copyright-header: the
// project's own and those of the C++ libraries compiled into the program,
// which packaging/check-copyright-libraries.sh holds to the build), then one
// paragraph per npm package the bundle holds, from the bundler's module list
// (dist-info/modules.json), with the package's licence text from its LICENSE
// files. Fonts come from their @fontsource packages this way.
//   node scripts/copyright.mjs HEADER MODULES OUT
//   node scripts/copyright.mjs --check MODULES COPYRIGHT DIST
// --check fails when a package of the list has no paragraph in COPYRIGHT, or
// when a font of DIST is not in the list.
import { existsSync, readdirSync, readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';

const NODE_MODULES = 'node_modules/';

/** The package names of the module list (`name` or `@scope/name`), sorted. */
export function bundledPackages(modules) {
  const names = new Set();
  for (const source of modules) {
    const at = source.lastIndexOf(NODE_MODULES);
    if (at < 0) continue;
    const parts = source.slice(at + NODE_MODULES.length).split('/');
    names.add(parts[0].startsWith('@') ? `${parts[0]}/${parts[1]}` : parts[0]);
  }
  return [...names].sort();
}

function fail(message) {
  console.error(`copyright: ${message}`);
  process.exit(1);
}

/** An SPDX expression in the copyright format's syntax. */
function licenseName(spdx) {
  return spdx
    .replace(/[()]/g, '')
    .replace(/\bOR\b/g, 'or')
    .replace(/\bAND\b/g, 'and');
}

/** A text as a field's continuation lines: indented, blank lines as " .". */
function continuation(text) {
  return text
    .trim()
    .split('\n')
    .map((line) => (line.trim() === '' ? ' .' : ` ${line.trimEnd()}`))
    .join('\n');
}

/** The copyright holders named by the licence text, else the package's author. */
function holders(licenseText, pkg) {
  const lines = licenseText
    .split('\n')
    .map((line) => line.trim())
    .filter(
      (line) => /^Copyright\b/.test(line) && !/notice|holder|statement|owner|doctrine/i.test(line),
    )
    // One line may name each font file's holder in turn: "…) Font-Bold.ttf: Copyright …".
    .flatMap((line) => line.split(/\s+\S+\.[ot]tf:\s+(?=Copyright\b)/))
    .map((line) => line.replace(/^Copyright\s*(\(c\)|©)?\s*/i, ''));
  if (lines.length > 0) return [...new Set(lines)];
  const author = typeof pkg.author === 'string' ? pkg.author : pkg.author?.name;
  if (!author) fail(`${pkg.name}: no copyright line in its licence and no author`);
  return [author.replace(/\s*[<(].*$/, '')];
}

// Licences whose full text Debian keeps in /usr/share/common-licenses are named, not copied.
const COMMON_LICENSES = [
  [/^Apache License\s+Version 2\.0/, 'Apache-2.0'],
  [/^Mozilla Public License Version 2\.0/, 'MPL-2.0'],
];

function commonLicense(text) {
  for (const [start, name] of COMMON_LICENSES) {
    if (start.test(text)) {
      return `On Debian systems, the full text of the ${name} licence is in\n/usr/share/common-licenses/${name}.`;
    }
  }
  return text;
}

function packageParagraph(web, name) {
  const folder = path.join(web, NODE_MODULES, name);
  const pkg = JSON.parse(readFileSync(path.join(folder, 'package.json'), 'utf8'));
  if (typeof pkg.license !== 'string') fail(`${name}: package.json names no licence`);
  const files = readdirSync(folder)
    .filter((file) => /^licen[cs]e/i.test(file))
    .sort();
  if (files.length === 0) fail(`${name}: no LICENSE file in ${folder}`);
  const text = files
    .map((file) => commonLicense(readFileSync(path.join(folder, file), 'utf8').trim()))
    .join('\n\n');
  return [
    `Files: web/node_modules/${name}/*`,
    `Copyright: ${holders(text, pkg).join('\n ')}`,
    `Comment: ${name} ${pkg.version}, embedded in the program's page.`,
    `License: ${licenseName(pkg.license)}`,
    continuation(text),
  ].join('\n');
}

function generate(headerFile, modulesFile, out) {
  const web = path.dirname(path.dirname(path.resolve(modulesFile)));
  const modules = JSON.parse(readFileSync(modulesFile, 'utf8'));
  const paragraphs = [readFileSync(headerFile, 'utf8').trim()];
  for (const name of bundledPackages(modules)) paragraphs.push(packageParagraph(web, name));
  writeFileSync(out, `${paragraphs.join('\n\n')}\n`);
}

function check(modulesFile, copyrightFile, dist) {
  const modules = JSON.parse(readFileSync(modulesFile, 'utf8'));
  const copyright = readFileSync(copyrightFile, 'utf8');
  const problems = [];
  for (const name of bundledPackages(modules)) {
    if (!copyright.includes(`\nFiles: web/node_modules/${name}/*\n`)) {
      problems.push(`the bundle holds ${name}, which ${copyrightFile} does not list`);
    }
  }
  const fonts = new Set(modules.filter((m) => m.endsWith('.woff2')).map((m) => path.basename(m)));
  const assets = path.join(dist, 'assets');
  for (const file of existsSync(assets) ? readdirSync(assets) : []) {
    const original = file.replace(/-[A-Za-z0-9_-]{8}\.woff2$/, '.woff2');
    if (file.endsWith('.woff2') && !fonts.has(original)) {
      problems.push(`the embedded font ${file} is not in ${modulesFile}`);
    }
  }
  if (problems.length > 0) fail(problems.join('\n'));
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const args = process.argv.slice(2);
  if (args[0] === '--check' && args.length === 4) check(args[1], args[2], args[3]);
  else if (args.length === 3) generate(args[0], args[1], args[2]);
  else fail('usage: copyright.mjs HEADER MODULES OUT | --check MODULES COPYRIGHT DIST');
}
