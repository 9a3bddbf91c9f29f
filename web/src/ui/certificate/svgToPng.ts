// Turns the certificate drawing into a PNG. The drawing is serialised as a DOM
// (never spliced as text), so any name draws and saves; a picture drawn from
// a data URL loads nothing from outside.

const VARIABLE = /var\(\s*(--[\w-]+)\s*[,)]/;
const PNG_PREFIX = 'data:image/png;base64,';

export const SVG_LOAD_FAILED = 'Không tải được hình SVG để chuyển đổi';
export const NO_CANVAS = 'Không tạo được canvas để vẽ giấy khen';
export const NO_PNG = 'Không tạo được ảnh PNG từ giấy khen';

/** A deep copy whose fill and stroke colour references hold the page's values. */
export function inlineCssVariables(svg: SVGSVGElement): SVGSVGElement {
  const copy = svg.cloneNode(true) as SVGSVGElement;
  const computed = getComputedStyle(document.documentElement);
  for (const element of [copy, ...copy.querySelectorAll('*')]) {
    for (const attribute of ['fill', 'stroke']) {
      const name = VARIABLE.exec(element.getAttribute(attribute) ?? '')?.[1];
      const value = name ? computed.getPropertyValue(name).trim() : '';
      if (value) element.setAttribute(attribute, value);
    }
  }
  return copy;
}

function loadImage(url: string): Promise<HTMLImageElement> {
  return new Promise((resolve, reject) => {
    const image = new Image();
    image.onload = () => resolve(image);
    image.onerror = () => reject(new Error(SVG_LOAD_FAILED));
    image.src = url;
  });
}

/** The drawing at twice its size on white, as PNG Base64 without a data-URL prefix. */
export async function svgToPngBase64(svg: SVGSVGElement): Promise<string> {
  const width = 2 * Number(svg.getAttribute('width'));
  const height = 2 * Number(svg.getAttribute('height'));
  const xml = new XMLSerializer().serializeToString(inlineCssVariables(svg));
  const image = await loadImage(`data:image/svg+xml;charset=utf-8,${encodeURIComponent(xml)}`);
  const canvas = document.createElement('canvas');
  canvas.width = width;
  canvas.height = height;
  const context = canvas.getContext('2d');
  if (!context) throw new Error(NO_CANVAS);
  context.fillStyle = '#ffffff';
  context.fillRect(0, 0, width, height);
  context.drawImage(image, 0, 0, width, height);
  const dataUrl = canvas.toDataURL('image/png');
  // A canvas that cannot encode answers "data:," (or nothing): never an empty file.
  if (!dataUrl.startsWith(PNG_PREFIX) || dataUrl.length === PNG_PREFIX.length) {
    throw new Error(NO_PNG);
  }
  return dataUrl.slice(PNG_PREFIX.length);
}
