// Whether the page's font stacks draw every letter of the families'
// Vietnamese files as those files alone draw it. Run inside the real page,
// by Playwright (`page.evaluate(compareVietnameseGlyphs, options)`) and by the
// desktop probe (`vietnameseGlyphsScenario(options)`), so both shells run the
// same check.
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../..');

/** Normal, semibold, bold (headings and `font-bold`) and the certificate's extra bold. */
export const PAGE_WEIGHTS = [400, 600, 700, 800];

/** The certificate's stack: it names its families itself, outside the style sheet. */
function certificateStack() {
  const source = readFileSync(path.join(root, 'web/src/ui/certificate/CertificateSvg.tsx'), 'utf8');
  const stack = /const FONT_FAMILY = "([^"]+)";/.exec(source)?.[1];
  if (!stack) throw new Error('the certificate no longer names its font stack as FONT_FAMILY');
  return stack;
}

/** The stacks the style sheet does not hold as theme variables. */
export const glyphCheckOptions = () => ({
  extraStacks: { certificate: certificateStack() },
  weights: PAGE_WEIGHTS,
});

/**
 * In the page: for each stack (the theme's `--font-heading` and `--font-body`
 * and `extraStacks`), weight and letter, draws the letter with the stack and
 * with the stack's first web family rebuilt from its Vietnamese files alone,
 * and answers the cases whose pixels differ, each naming its letters.
 * Self-contained: it is sent to the page as text.
 */
export async function compareVietnameseGlyphs({ extraStacks, weights }) {
  const letters = [];
  for (let code = 0x1ea0; code <= 0x1ef9; code++) letters.push(String.fromCodePoint(code));
  letters.push(...'ĂăĐđĨĩŨũƠơƯư');

  const rootStyle = getComputedStyle(document.documentElement);
  const stacks = {
    heading: rootStyle.getPropertyValue('--font-heading').trim(),
    body: rootStyle.getPropertyValue('--font-body').trim(),
    ...extraStacks,
  };

  // The page's faces, from its own style sheet: family -> weight -> Vietnamese file URL.
  const vietnameseFiles = new Map();
  const unquote = (name) => name.trim().replace(/^["']|["']$/g, '');
  for (const sheet of document.styleSheets) {
    const visit = (rules) => {
      for (const rule of rules) {
        if (rule.cssRules) visit(rule.cssRules);
        if (!(rule instanceof CSSFontFaceRule)) continue;
        const src = rule.style.getPropertyValue('src');
        const url = /url\(["']?([^"')]*-vietnamese-\d+-normal[^"')]*\.woff2)["']?\)/.exec(src)?.[1];
        if (!url) continue;
        const family = unquote(rule.style.getPropertyValue('font-family'));
        const weight = rule.style.getPropertyValue('font-weight');
        if (!vietnameseFiles.has(family)) vietnameseFiles.set(family, new Map());
        vietnameseFiles.get(family).set(weight, new URL(url, sheet.href ?? location.href).href);
      }
    };
    visit(sheet.cssRules);
  }
  if (vietnameseFiles.size === 0) return { problems: ['the style sheet names no Vietnamese file'] };

  // Each family again, under a name of its own, from its Vietnamese files only:
  // the same weights, so a request for any weight picks the same file.
  const references = new Map();
  for (const [family, files] of vietnameseFiles) {
    const name = `Vietnamese only ${family}`;
    for (const [weight, url] of files) {
      const face = new FontFace(name, `url(${JSON.stringify(url)})`, { weight });
      document.fonts.add(await face.load());
    }
    references.set(family, name);
  }

  const size = 64;
  const canvas = (id) => {
    const c = document.createElement('canvas');
    c.width = c.height = 2 * size;
    c.dataset.glyphCheck = id;
    return c.getContext('2d', { willReadFrequently: true });
  };
  const page = canvas('page');
  const reference = canvas('reference');
  const draw = (context, font, letter) => {
    context.clearRect(0, 0, 2 * size, 2 * size);
    context.font = font;
    context.fillStyle = '#000';
    context.textBaseline = 'alphabetic';
    context.fillText(letter, size / 2, 1.4 * size);
    return context.getImageData(0, 0, 2 * size, 2 * size).data;
  };

  const problems = [];
  let compared = 0;
  for (const [stackName, stack] of Object.entries(stacks)) {
    const family = stack
      .split(',')
      .map(unquote)
      .find((name) => references.has(name));
    if (!family) {
      problems.push(`${stackName} (${stack}) names no family of the page's fonts`);
      continue;
    }
    for (const weight of weights) {
      const pageFont = `${weight} ${size}px ${stack}`;
      const referenceFont = `${weight} ${size}px "${references.get(family)}"`;
      await document.fonts.load(pageFont, letters.join(''));
      const wrong = letters.filter((letter) => {
        const a = draw(page, pageFont, letter);
        const b = draw(reference, referenceFont, letter);
        compared += 1;
        for (let i = 3; i < a.length; i += 4) if (a[i] !== b[i]) return true;
        return false;
      });
      if (wrong.length > 0) problems.push(`${stackName} ${family} ${weight}: ${wrong.join(' ')}`);
    }
  }
  return { problems, compared, stacks, families: [...references.keys()] };
}

/** The same check as a body for the desktop probe's scenario hook. */
export const vietnameseGlyphsScenario = (options) =>
  `return JSON.stringify(await (${compareVietnameseGlyphs.toString()})(${JSON.stringify(options)}));`;
