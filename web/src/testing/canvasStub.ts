// jsdom draws nothing: pictures load (or fail) on demand and a canvas answers
// what the test says, recording what it was asked to draw.
export interface CanvasStub {
  /** The src of every picture loaded, in order. */
  loaded: string[];
  drawn: { width: number; height: number; fill: string }[];
}

export function stubCanvas(
  options: { dataUrl?: string; imageFails?: boolean; noContext?: boolean } = {},
): CanvasStub {
  const {
    dataUrl = 'data:image/png;base64,iVBORw0KGgo=',
    imageFails = false,
    noContext = false,
  } = options;
  const stub: CanvasStub = { loaded: [], drawn: [] };
  class FakeImage {
    onload: (() => void) | null = null;
    onerror: (() => void) | null = null;
    set src(url: string) {
      stub.loaded.push(url);
      queueMicrotask(() => (imageFails ? this.onerror?.() : this.onload?.()));
    }
  }
  vi.stubGlobal('Image', FakeImage);
  vi.spyOn(HTMLCanvasElement.prototype, 'getContext').mockImplementation(function (
    this: HTMLCanvasElement,
  ) {
    if (noContext) return null;
    const { width, height } = this;
    const context = {
      fillStyle: '',
      fillRect: () => undefined,
      drawImage: () => stub.drawn.push({ width, height, fill: context.fillStyle }),
    };
    return context as unknown as CanvasRenderingContext2D;
  } as never);
  vi.spyOn(HTMLCanvasElement.prototype, 'toDataURL').mockReturnValue(dataUrl);
  return stub;
}
