// The contrast of texts as Chromium draws them: the computed colour of each
// text and of everything painted behind it, composed as the page composes
// them (translucent fills, opacity), against WCAG's AA thresholds.

/**
 * Each of the elements' own text (letters or digits in its own text nodes;
 * emoji alone have their own colours), with its contrast against what lies
 * behind it, and whether it is large. A gradient behind a text counts at its
 * stop of the lowest contrast (the lightest one for white text).
 */
export const textContrasts = (locator) =>
  locator.evaluateAll((elements) => {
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
    const over = ([r, g, b, a], below) => [r, g, b].map((c, i) => c * a + below[i] * (1 - a));
    const mix = (top, below, amount) => top.map((c, i) => c * amount + below[i] * (1 - amount));
    const luminance = (rgb) => {
      const [r, g, b] = rgb.map((c) =>
        (c /= 255) <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4,
      );
      return 0.2126 * r + 0.7152 * g + 0.0722 * b;
    };
    const ratio = (a, b) => {
      const [light, dark] = [luminance(a), luminance(b)].sort((x, y) => y - x);
      return (light + 0.05) / (dark + 0.05);
    };
    /** The layers an element paints: its colour, or its colour under each stop of its gradient. */
    const fills = (style) => {
      const stops = style.backgroundImage.includes('gradient(')
        ? style.backgroundImage.match(/(?:rgba?|oklch|oklab|color)\([^)]*\)/g)
        : null;
      const colour = rgba(style.backgroundColor);
      return stops === null ? [[colour]] : stops.map((stop) => [colour, rgba(stop)]);
    };
    /**
     * The glyphs' and the background's colours, one pair for each fill behind
     * the text, painting the chain from `at` on over `below`.
     */
    const paint = (chain, at, below, text) => {
      const style = getComputedStyle(chain[at]);
      const opacity = Number(style.opacity);
      return fills(style).flatMap((layers) => {
        const inner = layers.reduce((under, layer) => over(layer, under), below);
        const pairs =
          at < chain.length - 1 ? paint(chain, at + 1, inner, text) : [[over(text, inner), inner]];
        // An element's opacity fades all it paints into what lies below it.
        return pairs.map((pair) => pair.map((colour) => mix(colour, below, opacity)));
      });
    };
    const ownText = (element) =>
      [...element.childNodes]
        .filter((node) => node.nodeType === Node.TEXT_NODE)
        .map((node) => node.textContent)
        .join('')
        .trim();
    return elements
      .filter((element) => /[\p{L}\p{N}]/u.test(ownText(element)))
      .filter((element) => element.closest('svg') === null)
      .filter((element) =>
        element.checkVisibility({ opacityProperty: true, visibilityProperty: true }),
      )
      .map((element) => {
        const chain = [];
        for (let e = element; e !== null; e = e.parentElement) chain.unshift(e);
        const style = getComputedStyle(element);
        const size = parseFloat(style.fontSize);
        const large = size >= 24 || (size >= 18.66 && Number(style.fontWeight) >= 700);
        return {
          text: ownText(element).slice(0, 40),
          // WCAG leaves out the texts of inactive controls.
          inactive: element.closest(':disabled') !== null,
          ratio: Math.min(
            ...paint(chain, 0, [255, 255, 255], rgba(style.color)).map(([glyphs, back]) =>
              ratio(glyphs, back),
            ),
          ),
          large,
        };
      });
  });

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
