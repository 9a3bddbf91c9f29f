// The contrast of texts as Chromium draws them, against WCAG's AA thresholds.
// What lies under a text is read from the page's own pixels, drawn once with
// every text hidden: fills of ancestors, of shapes placed under the text (an
// absolutely placed box, an SVG shape), pictures and gradients alike. The
// glyphs' colour is the text's computed colour (an SVG text's fill), faded by
// the opacity of the element and its ancestors, over those pixels; an SVG
// text with a halo (a stroke painted under its letters) reads on its halo.

// Every text, emoji glyphs and SVG texts included, drawn in no colour; hit
// testing sees every element, so a text under another element counts as covered.
const HIDE_TEXTS = `*, *::before, *::after {
  color: transparent !important;
  -webkit-text-fill-color: transparent !important;
  text-shadow: none !important;
  text-decoration-color: transparent !important;
  caret-color: transparent !important;
  transition: none !important;
  pointer-events: auto !important;
}
svg text, svg tspan { fill: transparent !important; stroke: transparent !important; }`;

// The share of a text's pixels whose background may read below its figure:
// the antialiased edge of a shape crossing it, not a fill under part of it.
const LOWEST_SHARE = 0.05;

/**
 * Each of the elements' own text (letters or digits in its own text nodes;
 * emoji alone have their own colours) that is drawn on view, with its
 * contrast against what lies behind it and whether it is large. A text
 * outside the window or a scrolled box is scrolled to and measured there (the
 * scroll positions are put back); a text covered by another element or
 * clipped away for good is left out. The background counts at the contrast
 * that all but 5 % of the text's pixels reach.
 */
export async function textContrasts(locator) {
  const page = locator.page();
  const count = await locator.evaluateAll((elements, hideTexts) => {
    const ownText = (element) =>
      [...element.childNodes]
        .filter((node) => node.nodeType === Node.TEXT_NODE)
        .map((node) => node.textContent)
        .join('')
        .trim();
    const canvas = document.createElement('canvas');
    canvas.width = canvas.height = 1;
    const ink = canvas.getContext('2d', { willReadFrequently: true });
    // Any CSS colour (oklch, color-mix …) as sRGB bytes and an alpha from 0 to 1.
    const rgba = (colour) => {
      ink.clearRect(0, 0, 1, 1);
      ink.fillStyle = colour;
      ink.fillRect(0, 0, 1, 1);
      const [r, g, b, a] = ink.getImageData(0, 0, 1, 1).data;
      return [r, g, b, a / 255];
    };
    const texts = elements
      .filter((element) => /[\p{L}\p{N}]/u.test(ownText(element)))
      .filter((element) =>
        element.checkVisibility({ opacityProperty: true, visibilityProperty: true }),
      )
      .map((element) => {
        const style = getComputedStyle(element);
        const svg = element instanceof SVGElement;
        // An SVG text is drawn at its font size times the drawing's scale.
        const matrix = svg ? element.getScreenCTM() : null;
        const size = parseFloat(style.fontSize) * (matrix ? Math.hypot(matrix.a, matrix.b) : 1);
        let opacity = svg ? Number(style.fillOpacity) : 1;
        for (let e = element; e !== null; e = e.parentElement)
          opacity *= Number(getComputedStyle(e).opacity);
        const [r, g, b, a] = rgba(svg ? style.fill : style.color);
        // An SVG text's own halo, a stroke painted under its letters, is what they sit on.
        const haloWidth =
          parseFloat(style.strokeWidth) * (matrix ? Math.hypot(matrix.a, matrix.b) : 0);
        const halo =
          svg && style.paintOrder.startsWith('stroke') && style.stroke !== 'none' && haloWidth >= 3
            ? rgba(style.stroke)
            : null;
        return {
          element,
          text: ownText(element).slice(0, 40),
          // WCAG leaves out the texts of inactive controls.
          inactive: element.closest(':disabled') !== null,
          glyphs: [r, g, b, a * opacity],
          halo: halo !== null && halo[3] * Number(style.strokeOpacity) === 1 ? halo : null,
          large: size >= 24 || (size >= 18.66 && Number(style.fontWeight) >= 700),
        };
      });
    window.__contrastTexts = texts;
    const hide = document.createElement('style');
    hide.id = 'contrast-hide-texts';
    hide.textContent = hideTexts;
    document.head.append(hide);
    // The scroll positions a text brought on view changes, to put back.
    window.__contrastScrolls = [];
    return texts.length;
  }, HIDE_TEXTS);
  const measured = [];
  try {
    const pending = new Set(Array.from({ length: count }, (_, i) => i));
    const scrolled = new Set();
    while (pending.size > 0) {
      const onView = await page.evaluate(placedOnView, [...pending]);
      if (onView.shown.length > 0) {
        // Only the box holding the texts' lines, which is quicker to take and read.
        const lines = onView.shown.flatMap((shown) => shown.lines);
        const x = Math.min(...lines.map((line) => line[0]));
        const y = Math.min(...lines.map((line) => line[1]));
        const clip = {
          x,
          y,
          width: Math.max(...lines.map((line) => line[2])) - x,
          height: Math.max(...lines.map((line) => line[3])) - y,
        };
        const shot = (await page.screenshot({ caret: 'hide', clip })).toString('base64');
        const over = { shot, clip, shown: onView.shown, share: LOWEST_SHARE };
        measured.push(...(await page.evaluate(contrastsOver, over)));
      }
      for (const index of [...onView.shown.map((s) => s.index), ...onView.gone])
        pending.delete(index);
      if (pending.size === 0) break;
      // The next text off view, scrolled to; one that stays off view is not drawn.
      const next = Math.min(...pending);
      if (scrolled.has(next) || !(await page.evaluate(scrollTo, next))) pending.delete(next);
      scrolled.add(next);
    }
  } finally {
    await page.evaluate(() => {
      document.getElementById('contrast-hide-texts')?.remove();
      // Latest first, so each box ends where it was before the first scroll.
      for (const [element, top, left] of (window.__contrastScrolls ?? []).reverse())
        element.scrollTo({ top, left, behavior: 'instant' });
      delete window.__contrastTexts;
      delete window.__contrastScrolls;
    });
  }
  return measured.sort((a, b) => a.index - b.index).map(({ index, ...text }) => text);
}

/**
 * Of the texts `indexes`, those drawn on view (half of their lines at least)
 * and uncovered, with the boxes of the lines' parts on view in CSS pixels,
 * and those not drawn at all.
 */
function placedOnView(indexes) {
  /** The box inside which a text is drawn: the window cut by its element and each ancestor that clips. */
  const clipOf = (element) => {
    let clip = { left: 0, top: 0, right: innerWidth, bottom: innerHeight };
    for (let e = element; e !== null; e = e.parentElement) {
      const style = getComputedStyle(e);
      if (style.overflowX === 'visible' && style.overflowY === 'visible') continue;
      const box = e.getBoundingClientRect();
      clip = {
        left: Math.max(clip.left, box.left),
        top: Math.max(clip.top, box.top),
        right: Math.min(clip.right, box.right),
        bottom: Math.min(clip.bottom, box.bottom),
      };
    }
    return clip;
  };
  const linesOf = (element) =>
    [...element.childNodes]
      .filter((node) => node.nodeType === Node.TEXT_NODE && node.textContent.trim() !== '')
      .flatMap((node) => {
        const range = document.createRange();
        range.selectNodeContents(node);
        return [...range.getClientRects()];
      })
      .filter((box) => box.width >= 1 && box.height >= 1);
  const shown = [];
  const gone = [];
  for (const index of indexes) {
    const { element } = window.__contrastTexts[index];
    if (!element.isConnected) {
      gone.push(index);
      continue;
    }
    const lines = linesOf(element);
    if (lines.length === 0) {
      gone.push(index);
      continue;
    }
    // The parts of the lines drawn: a text cut short (an ellipsis) is drawn in part.
    const clip = clipOf(element);
    const parts = lines
      .map((box) => [
        Math.max(box.left, clip.left),
        Math.max(box.top, clip.top),
        Math.min(box.right, clip.right),
        Math.min(box.bottom, clip.bottom),
      ])
      .filter(([left, top, right, bottom]) => right - left >= 1 && bottom - top >= 1);
    const area = (boxes) => boxes.reduce((sum, [l, t, r, b]) => sum + (r - l) * (b - t), 0);
    const whole = area(lines.map((box) => [box.left, box.top, box.right, box.bottom]));
    // Mostly off view: scrolled to later.
    if (area(parts) < whole / 2) continue;
    const uncovered = parts.every(([left, top, right, bottom]) => {
      const hit = document.elementFromPoint((left + right) / 2, (top + bottom) / 2);
      return hit !== null && (element === hit || element.contains(hit));
    });
    if (uncovered) {
      const pixels = ([left, top, right, bottom]) => [
        Math.floor(left),
        Math.floor(top),
        Math.ceil(right),
        Math.ceil(bottom),
      ];
      shown.push({ index, lines: parts.map(pixels) });
    } else gone.push(index);
  }
  return { shown, gone };
}

/** Brings the text `index` on view; false when it stays off view (clipped for good). */
function scrollTo(index) {
  const { element } = window.__contrastTexts[index];
  // Boxes the family cannot scroll keep their place: what they hide stays hidden.
  const fixed = [];
  for (let e = element.parentElement; e !== null; e = e.parentElement) {
    window.__contrastScrolls.push([e, e.scrollTop, e.scrollLeft]);
    const { overflowX, overflowY } = getComputedStyle(e);
    if (/hidden|clip/.test(overflowX + overflowY)) fixed.push([e, e.scrollTop, e.scrollLeft]);
  }
  // At the top, so that the texts after it come on view with it.
  element.scrollIntoView({ block: 'start', inline: 'nearest', behavior: 'instant' });
  for (const [e, top, left] of fixed) e.scrollTo({ top, left, behavior: 'instant' });
  const box = element.getBoundingClientRect();
  return box.bottom > 0 && box.top < innerHeight && box.right > 0 && box.left < innerWidth;
}

/**
 * The contrast of each text of `shown` against the pixels under its lines of
 * the screenshot `shot`, taken of the box `clip` of the window.
 */
async function contrastsOver({ shot, clip, shown, share }) {
  const bytes = Uint8Array.from(atob(shot), (c) => c.charCodeAt(0));
  const picture = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
  const canvas = new OffscreenCanvas(picture.width, picture.height);
  const context = canvas.getContext('2d', { willReadFrequently: true });
  context.drawImage(picture, 0, 0);
  const { data, width, height } = context.getImageData(0, 0, picture.width, picture.height);
  const scale = width / clip.width;
  const linear = Array.from({ length: 256 }, (_, c) =>
    (c /= 255) <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4,
  );
  const luminance = (r, g, b) =>
    0.2126 * linear[Math.round(r)] +
    0.7152 * linear[Math.round(g)] +
    0.0722 * linear[Math.round(b)];
  return shown.map(({ index, lines }) => {
    const { text, inactive, glyphs, large, halo } = window.__contrastTexts[index];
    const [gr, gg, gb, ga] = glyphs;
    const contrast = (r, g, b) => {
      const back = luminance(r, g, b);
      const glyph = luminance(
        gr * ga + r * (1 - ga),
        gg * ga + g * (1 - ga),
        gb * ga + b * (1 - ga),
      );
      return (Math.max(back, glyph) + 0.05) / (Math.min(back, glyph) + 0.05);
    };
    // Letters on their own halo read against it, wherever the text stands.
    if (halo !== null) return { index, text, inactive, ratio: contrast(...halo), large };
    const ratios = [];
    for (const [left, top, right, bottom] of lines) {
      const [x0, x1] = [left, right].map((x) => Math.min(width, Math.max(0, (x - clip.x) * scale)));
      const [y0, y1] = [top, bottom].map((y) =>
        Math.min(height, Math.max(0, (y - clip.y) * scale)),
      );
      for (let y = Math.floor(y0); y < y1; y++) {
        for (let x = Math.floor(x0); x < x1; x++) {
          const at = (y * width + x) * 4;
          ratios.push(contrast(data[at], data[at + 1], data[at + 2]));
        }
      }
    }
    ratios.sort((p, q) => p - q);
    const ratio = ratios[Math.floor(ratios.length * share)] ?? 21;
    return { index, text, inactive, ratio, large };
  });
}

/** AA's least contrast for a text: 3:1 for large text, else 4.5:1. */
export const meetsAA = ({ ratio, large }) => ratio >= (large ? 3 : 4.5);

/** Waits until no animation or transition that ends is running, so texts are measured at rest. */
export const settled = (page) =>
  page.waitForFunction(() =>
    document
      .getAnimations()
      .every(
        (animation) =>
          animation.playState !== 'running' ||
          animation.effect?.getComputedTiming().endTime === Infinity,
      ),
  );
