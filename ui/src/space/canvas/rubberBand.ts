// The rubber band: a drag on the empty gallery draws a box and selects what
// lies inside it (Shift adds to the selection); a click or a tiny box clears it.

import { trackPointer } from '../items/pointer';
import type { Id } from '../state/types';
import type { DrawnGeometry, Point } from './drawnGeometry';
import { bandOutcome, BAND_SHOW_AFTER, rectFromPoints } from './geometry/rects';

export interface BandHost {
  drawn: Pick<DrawnGeometry, 'stagePoint' | 'itemsInside'>;
  bandEl(): HTMLElement | null;
  select(ids: readonly Id[], additive: boolean): void;
  clear(): void;
}

export function startBand(e: PointerEvent, host: BandHost): void {
  const additive = e.shiftKey;
  const startClient = { x: e.clientX, y: e.clientY };
  const start = host.drawn.stagePoint(e.clientX, e.clientY);
  const band = host.bandEl();
  const show = (p: Point) => {
    if (!band) return;
    const r = rectFromPoints(start, p);
    band.style.display = 'block';
    band.style.left = `${r.left}px`;
    band.style.top = `${r.top}px`;
    band.style.width = `${r.right - r.left}px`;
    band.style.height = `${r.bottom - r.top}px`;
  };
  const hide = () => {
    if (band) band.style.display = 'none';
  };
  trackPointer(e, {
    threshold: 0,
    onDragMove: (ev, dx, dy) => {
      if (Math.hypot(dx, dy) > BAND_SHOW_AFTER) show(host.drawn.stagePoint(ev.clientX, ev.clientY));
    },
    onDragEnd: (ev) => {
      hide();
      const w = Math.abs(ev.clientX - startClient.x);
      const h = Math.abs(ev.clientY - startClient.y);
      if (bandOutcome(true, w, h) === 'clear') {
        host.clear();
        return;
      }
      const r = rectFromPoints(start, host.drawn.stagePoint(ev.clientX, ev.clientY));
      host.select(host.drawn.itemsInside(r), additive);
    },
    onClick: () => host.clear(),
    onCancel: hide,
  });
}
