// Press-and-drag tracking shared by every gesture: a press becomes a drag
// only after the pointer travels past a threshold; otherwise its release is
// a click. Window listeners live only while a gesture runs, and every running
// gesture can be cancelled at once (when the canvas goes away).

export interface PointerGesture {
  /** Pixels the pointer must travel from the press before it is a drag. */
  threshold: number;
  /** Escape cancels the gesture. */
  cancelOnEscape?: boolean;
  /**
   * Sends the gesture's pointer events to the pressed element. The browser
   * then skips hit-testing the page on every move, which costs most where the
   * pointer crosses many items, and nothing else is hovered meanwhile. Only
   * for presses on surfaces without click handlers: the release is sent to
   * the pressed element too.
   */
  capture?: boolean;
  onDragStart?(ev: PointerEvent): void;
  onDragMove?(ev: PointerEvent, dx: number, dy: number): void;
  onDragEnd?(ev: PointerEvent, dx: number, dy: number): void;
  onClick?(ev: PointerEvent): void;
  onCancel?(): void;
}

const running = new Set<() => void>();

export function trackPointer(press: PointerEvent, g: PointerGesture): () => void {
  const x0 = press.clientX;
  const y0 = press.clientY;
  const pointerId = press.pointerId;
  let dragging = false;
  let done = false;

  const stop = () => {
    if (done) return;
    done = true;
    window.removeEventListener('pointermove', move, true);
    window.removeEventListener('pointerup', up, true);
    window.removeEventListener('pointercancel', cancel, true);
    window.removeEventListener('keydown', key, true);
    running.delete(cancel);
  };
  const move = (ev: PointerEvent) => {
    if (ev.pointerId !== pointerId) return;
    const dx = ev.clientX - x0;
    const dy = ev.clientY - y0;
    if (!dragging) {
      if (Math.hypot(dx, dy) <= g.threshold) return;
      dragging = true;
      g.onDragStart?.(ev);
      if (done) return;
    }
    g.onDragMove?.(ev, dx, dy);
  };
  const up = (ev: PointerEvent) => {
    if (ev.pointerId !== pointerId) return;
    stop();
    if (dragging) g.onDragEnd?.(ev, ev.clientX - x0, ev.clientY - y0);
    else g.onClick?.(ev);
  };
  function cancel() {
    if (done) return;
    stop();
    g.onCancel?.();
  }
  const key = (ev: KeyboardEvent) => {
    if (ev.key === 'Escape' && g.cancelOnEscape) cancel();
  };

  if (g.capture && press.target instanceof Element) {
    try {
      press.target.setPointerCapture(pointerId);
    } catch {
      // The pointer is already gone (released or cancelled): the window listeners still end the gesture.
    }
  }
  window.addEventListener('pointermove', move, true);
  window.addEventListener('pointerup', up, true);
  window.addEventListener('pointercancel', cancel, true);
  window.addEventListener('keydown', key, true);
  running.add(cancel);
  return cancel;
}

/** Ends every running gesture without its release. */
export function cancelAllGestures(): void {
  for (const cancel of [...running]) cancel();
}

export function moveGhost(el: HTMLElement | null, ev: { clientX: number; clientY: number }): void {
  if (el) el.style.transform = `translate(${ev.clientX}px, ${ev.clientY}px)`;
}

export interface TileSide {
  index: number;
  right: boolean;
}

/** The tile under (x, y) and which half of it. */
export function tileSideAt(tiles: readonly (HTMLElement | null)[], x: number, y: number): TileSide | null {
  for (let i = 0; i < tiles.length; i++) {
    const el = tiles[i];
    if (!el) continue;
    const b = el.getBoundingClientRect();
    if (x >= b.left && x <= b.right && y >= b.top && y <= b.bottom) return { index: i, right: x > b.left + b.width / 2 };
  }
  return null;
}
