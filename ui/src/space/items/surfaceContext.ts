// The 2D context for the turning surfaces and the bitmaps copied onto them.
// They are drawn in memory, not by the GPU path: without a GPU, WebKit's
// accelerated canvases cost a fixed few milliseconds each time one changes
// (a surface turning a few steps a second pays that forty times over in a
// gallery), and copying an accelerated bitmap onto a memory surface would read
// its pixels back on every draw.

export function surfaceContext(canvas: HTMLCanvasElement): CanvasRenderingContext2D | null {
  return canvas.getContext('2d', { willReadFrequently: true });
}
