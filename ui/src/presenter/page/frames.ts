// Frames the presenter drew, readable from a test or benchmark page as
// `window.lumPresenterFrames`: a presenter at rest must draw none.

export const frameCounter = {
  frames: 0,
  count(): void {
    frameCounter.frames += 1;
    (window as unknown as { lumPresenterFrames: number }).lumPresenterFrames = frameCounter.frames;
  },
};

(window as unknown as { lumPresenterFrames: number }).lumPresenterFrames = 0;
