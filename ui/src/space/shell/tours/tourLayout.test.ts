import { describe, expect, it } from 'vitest';
import { anchorHighlight, placeBubble, type AnchorEnvironment, type Rect } from './tourLayout';

const viewport = { width: 1200, height: 800 };

function env(parts: Partial<AnchorEnvironment> = {}): AnchorEnvironment {
  return { viewport, canvas: { left: 0, top: 56, width: 1200, height: 744 }, tray: null, element: () => null, ...parts };
}

describe('anchorHighlight', () => {
  it('grows an anchored element by 6 px on each side', () => {
    const button: Rect = { left: 100, top: 10, width: 60, height: 30 };
    expect(anchorHighlight('create', env({ element: (a) => (a === 'create' ? button : null) }))).toEqual({
      soft: false,
      rect: { left: 94, top: 4, width: 72, height: 42 },
    });
  });

  it('draws the canvas anchor as a soft centred square a little below the middle', () => {
    const h = anchorHighlight('canvas', env());
    expect(h?.soft).toBe(true);
    expect(h?.rect.width).toBeCloseTo(336);
    expect(h?.rect.left).toBeCloseTo((1200 - 336) / 2);
    expect(h?.rect.top).toBeCloseTo((800 - 336) / 2 + 10);
  });

  it('gives no highlight for the canvas while a grid is shown, nor for an element off screen', () => {
    expect(anchorHighlight('canvas', env({ canvas: null }))).toBeNull();
    expect(anchorHighlight('pill', env())).toBeNull();
    expect(anchorHighlight(undefined, env())).toBeNull();
  });

  it('falls back to a soft band at the top of the canvas when there is no tray', () => {
    expect(anchorHighlight('tray', env())).toEqual({
      soft: true,
      rect: { left: (1200 - 620) / 2, top: 60, width: 620, height: 96 },
    });
    const narrow = anchorHighlight('tray', env({ canvas: { left: 280, top: 56, width: 800, height: 700 } }));
    expect(narrow?.rect.width).toBeCloseTo(448);
    expect(narrow?.rect.left).toBeCloseTo(280 + (800 - 448) / 2);
  });
});

describe('placeBubble', () => {
  const at = (left: number, top: number): { rect: Rect; soft: boolean } => ({ soft: false, rect: { left, top, width: 40, height: 40 } });

  it('goes 18 px below an anchor near the top, centred on it', () => {
    const p = placeBubble(at(580, 10), false, viewport);
    expect(p).toMatchObject({ side: 'below', top: 68, left: 430, arrowX: 170 });
  });

  it('goes above when there is no room below, and keeps 16 px inside the window', () => {
    const p = placeBubble(at(1180, 700), false, viewport);
    expect(p.side).toBe('above');
    expect(p.top).toBe(700 - 18 - 190);
    expect(p.left).toBe(1200 - 16 - 340);
    expect(p.arrowX).toBe(340 - 18);
  });

  it('sits in the middle when neither side has room, and when there is no anchor', () => {
    expect(placeBubble({ soft: true, rect: { left: 0, top: 100, width: 1200, height: 600 } }, true, viewport).side).toBe('middle');
    expect(placeBubble(null, true, viewport)).toMatchObject({ side: 'middle', top: 200, left: 430, arrowX: null });
  });
});
