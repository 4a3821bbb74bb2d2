// Resizing a landmark by one of its handles: a sign scales while dragged and
// is stored on release; icons, ports and templates are resized live; a line's
// end is drawn while dragged and stored on release.

import { findById, lineEnds, onIconResize, onSignResize, onSpacePortResize, onTemplateArmResize, onTemplateEndpointMove, onTemplateResize, type Arm } from '../state/ops';
import type { AppState, Id, Template } from '../state/types';
import type { Handle } from '../items/Landmarks';
import { trackPointer } from '../items/pointer';
import { iconSizeOf, portSizeOf } from './geometry/layout';
import { armResize, arrowHead, axisResize, iconResize, lineEnd, portResize, signResize, templateResize } from './geometry/resize';
import type { Stage } from './geometry/stage';
import type { Point } from './controller';

/** What a resize needs from the canvas. */
export interface ResizeHost {
  stage: Stage;
  state(): AppState;
  apply(op: (s: AppState) => AppState): void;
  /** The item's drawn slot, and the body inside it. */
  element(): HTMLElement | undefined;
  body(): HTMLElement | undefined;
  stagePoint(clientX: number, clientY: number): Point;
  dragging(on: boolean): void;
  /** The item still exists (another window or an undo may remove it mid-gesture). */
  stillThere(): boolean;
}

export function startLandmarkResize(host: ResizeHost, kind: 'icon' | 'sign' | 'template' | 'port', id: Id, handle: Handle, e: PointerEvent): void {
  const s = host.stage.scale;
  const el = host.element();
  const centreOf = (t: { x: number; y: number }) => ({ x: t.x * host.stage.width, y: t.y * host.stage.height });
  const { stillThere } = host;
  let release: (() => void) | null = null;
  let move: (ev: PointerEvent, dx: number, dy: number) => void = () => {};

  if (kind === 'sign') {
    const sign = findById(host.state().signs, id);
    if (!sign) return;
    const body = host.body();
    let size = sign.size;
    move = (_ev, dx, dy) => {
      size = signResize(sign.size, dx, dy);
      if (body) body.style.scale = String(size / sign.size);
    };
    release = () => {
      if (body) body.style.scale = '';
      if (stillThere()) host.apply((st) => onSignResize(st, id, size));
    };
  } else if (kind === 'icon') {
    const icon = findById(host.state().icons, id);
    if (!icon) return;
    move = (_ev, dx, dy) => host.apply((st) => onIconResize(st, id, iconResize(iconSizeOf(icon), dx, dy)));
  } else if (kind === 'port') {
    const port = findById(host.state().spacePorts, id);
    if (!port) return;
    move = (_ev, dx, dy) => host.apply((st) => onSpacePortResize(st, id, portResize(portSizeOf(port), dx, dy, s)));
  } else {
    const t = findById(host.state().templates, id);
    if (!t) return;
    const c = centreOf(t);
    if (handle === 'corner') {
      move = (_ev, dx, dy) => {
        const next = templateResize(t, dx, dy, s);
        host.apply((st) => onTemplateResize(st, id, next.w, next.h));
      };
    } else if (handle === 'axis-x' || handle === 'axis-y') {
      move = (ev) => {
        const p = host.stagePoint(ev.clientX, ev.clientY);
        // The rule measures in window pixels; the stage point is already in units.
        const cur = findById(host.state().templates, id) ?? t;
        if (handle === 'axis-x') host.apply((st) => onTemplateResize(st, id, axisResize(p.x * s, c.x * s, s), cur.h));
        else host.apply((st) => onTemplateResize(st, id, cur.w, axisResize(p.y * s, c.y * s, s)));
      };
    } else if (handle.startsWith('arm-')) {
      const arm = handle.slice(4) as Arm;
      move = (ev) => {
        const p = host.stagePoint(ev.clientX, ev.clientY);
        host.apply((st) => onTemplateArmResize(st, id, arm, armResize(arm, { x: p.x * s, y: p.y * s }, { x: c.x * s, y: c.y * s }, s)));
      };
    } else if (handle === 'end-1' || handle === 'end-2') {
      const end = handle === 'end-1' ? 1 : 2;
      let last: Point | null = null;
      const restore = snapshotLine(el);
      move = (ev) => {
        const p = host.stagePoint(ev.clientX, ev.clientY);
        last = lineEnd({ x: p.x * s, y: p.y * s }, { x: c.x * s, y: c.y * s }, s);
        drawLineEnd(el, t, end, last);
      };
      release = () => {
        restore();
        if (last && stillThere()) {
          const at = last;
          host.apply((st) => onTemplateEndpointMove(st, id, end, at.x, at.y));
        }
      };
    }
  }
  trackPointer(e, {
    threshold: 0,
    onDragStart: () => host.dragging(true),
    onDragMove: (ev, dx, dy) => {
      if (stillThere()) move(ev, dx, dy);
    },
    onDragEnd: () => {
      host.dragging(false);
      release?.();
    },
    onCancel: () => {
      host.dragging(false);
      release?.();
    },
  });
}

function snapshotLine(el: HTMLElement | undefined): () => void {
  if (!el) return () => {};
  const parts = [...el.querySelectorAll<SVGElement | HTMLElement>('[data-line], [data-line-grab], [data-head], [data-end]')];
  const saved = parts.map((p) => [p, ['x1', 'y1', 'x2', 'y2', 'points', 'style'].map((a) => [a, p.getAttribute(a)] as const)] as const);
  return () => {
    for (const [p, attrs] of saved) for (const [a, v] of attrs) (v === null ? p.removeAttribute(a) : p.setAttribute(a, v));
  };
}

/** Redraws a line template with one end at `end` (relative to its centre) without touching the state. */
function drawLineEnd(el: HTMLElement | undefined, t: Template, which: 1 | 2, end: Point): void {
  if (!el) return;
  const e = lineEnds(t);
  const cx = t.w / 2;
  const cy = t.h / 2;
  const a = which === 1 ? { x: cx + end.x, y: cy + end.y } : { x: cx + e.x1, y: cy + e.y1 };
  const b = which === 2 ? { x: cx + end.x, y: cy + end.y } : { x: cx + e.x2, y: cy + e.y2 };
  for (const line of el.querySelectorAll('[data-line], [data-line-grab]')) {
    line.setAttribute('x1', String(a.x));
    line.setAttribute('y1', String(a.y));
    line.setAttribute('x2', String(b.x));
    line.setAttribute('y2', String(b.y));
  }
  el.querySelector('[data-head="1"]')?.setAttribute('points', arrowHead(b, a));
  el.querySelector('[data-head="2"]')?.setAttribute('points', arrowHead(a, b));
  const dot = el.querySelector<HTMLElement>(`[data-end="${which}"]`);
  if (dot) {
    const p = which === 1 ? a : b;
    dot.style.left = `${p.x}px`;
    dot.style.top = `${p.y}px`;
  }
}

