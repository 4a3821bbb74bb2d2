// Where items are drawn right now, read from their elements: client points
// in stage units, body centres, the globe or cube under a point, the items
// inside a band and the selection box. Gestures ask; nothing here changes state.

import { SNOW_GLOBE_ID, type Selection } from '../state/ops';
import type { Id } from '../state/types';
import { GLOBE_DIMS, type GlobeSize } from '../items/geometry/sizes';
import type { Layout } from './geometry/layout';
import { contains, globeSelectionHalfSide, rectAround, unionRect, SELECTION_BOX_GROW, type Rect } from './geometry/rects';
import type { Stage } from './geometry/stage';
import type { ElementRegistry, ItemKind } from './registry';

export type Point = { x: number; y: number };
export type DrawnHost = { kind: 'globe' | 'cube'; id: Id; el: Element };

export class DrawnGeometry {
  stage!: Stage;
  layout!: Layout;
  /** The stage's top-left corner in client pixels, read once per redraw of the canvas. */
  private origin: Point | null = null;

  constructor(
    private readonly registry: ElementRegistry,
    private readonly stageEl: () => HTMLElement | null,
  ) {}

  update(stage: Stage, layout: Layout): void {
    this.stage = stage;
    this.layout = layout;
    this.origin = null;
  }

  /** A client point in stage units. */
  stagePoint(clientX: number, clientY: number): Point {
    if (!this.origin) {
      const r = this.stageEl()?.getBoundingClientRect();
      this.origin = { x: r?.left ?? 0, y: r?.top ?? 0 };
    }
    const s = this.stage.scale;
    return { x: (clientX - this.origin.x) / s, y: (clientY - this.origin.y) / s };
  }

  /** A client rectangle in stage units. */
  stageRect(r: DOMRect): Rect {
    const a = this.stagePoint(r.left, r.top);
    const b = this.stagePoint(r.right, r.bottom);
    return { left: a.x, top: a.y, right: b.x, bottom: b.y };
  }

  /** The centre of an item's body; gallery globes and cubes mark theirs with a zero-size box. */
  bodyCentre(kind: ItemKind, id: Id): Point | null {
    const el =
      kind === 'globe'
        ? this.globeOrb(id)
        : kind === 'cube'
          ? (this.registry.get('cube', id)?.querySelector('[data-drop-cube]') as HTMLElement | null)
          : this.registry.body(kind, id);
    if (!el) return null;
    const r = el.getBoundingClientRect();
    return this.stagePoint(r.left + r.width / 2, r.top + r.height / 2);
  }

  globeOrb(id: Id): HTMLElement | null {
    return (this.registry.get('globe', id)?.querySelector('[data-drop-globe]') as HTMLElement | null) ?? null;
  }

  /** Where the globe or cube is drawn now, normalised. */
  drawnNormalised(kind: 'globe' | 'cube', id: Id, fallback: Point): Point {
    const c = this.bodyCentre(kind, id) ?? fallback;
    return { x: c.x / this.stage.width, y: c.y / this.stage.height };
  }

  get pxWidth(): number {
    return this.stage.width * this.stage.scale;
  }

  get pxHeight(): number {
    return this.stage.height * this.stage.scale;
  }

  /** The selection box in stage units: the selected items' rectangles grown by 14. */
  selectionRect(selection: Selection): Rect | null {
    const rects: Rect[] = [];
    for (const id of selection) {
      if (id === SNOW_GLOBE_ID) {
        const el = this.registry.get('snow', SNOW_GLOBE_ID);
        if (el) rects.push(this.stageRect(el.getBoundingClientRect()));
        continue;
      }
      const place = this.layout.globes.get(id);
      if (place) {
        const c = this.bodyCentre('globe', id);
        if (c) rects.push(rectAround(c, globeSelectionHalfSide(place.size === 'gallery')));
        continue;
      }
      const cube = this.layout.cubes.get(id);
      if (cube) {
        const c = this.bodyCentre('cube', id);
        if (c) rects.push(rectAround(c, cube.side / 2));
        continue;
      }
      for (const kind of ['icon', 'sign', 'template'] as const) {
        const el = this.registry.body(kind, id);
        if (el) {
          rects.push(this.stageRect(el.getBoundingClientRect()));
          break;
        }
      }
    }
    return unionRect(rects, SELECTION_BOX_GROW);
  }

  /**
   * The globe or cube at a client point, topmost first: riders, moons, then
   * globes and free cubes. A press takes a gallery globe by its 240-unit ring
   * square and anything else by its body; a drop needs the body (a globe's
   * orb). Globes come before cubes.
   */
  hostAt(clientX: number, clientY: number, mode: 'press' | 'drop'): DrawnHost | null {
    const order = (b: string) => (b === 'rider' ? 0 : b === 'moon' ? 1 : 2);
    const globes = [...this.layout.globes.values()].reverse().sort((a, b) => order(a.binding.kind) - order(b.binding.kind));
    const cubes = [...this.layout.cubes.values()].reverse().sort((a, b) => order(a.binding.kind) - order(b.binding.kind));
    const p = this.stagePoint(clientX, clientY);
    for (const g of globes) {
      const orb = this.globeOrb(g.id);
      const c = this.bodyCentre('globe', g.id);
      if (!orb || !c) continue;
      const hit = mode === 'drop' ? Math.hypot(p.x - c.x, p.y - c.y) <= GLOBE_DIMS[g.size].orb / 2 : inGlobeDragArea(p, c, g.size);
      if (hit) return { kind: 'globe', id: g.id, el: orb };
    }
    for (const c of cubes) {
      const body = this.registry.get('cube', c.id)?.querySelector('[data-drop-cube]');
      const at = this.bodyCentre('cube', c.id);
      if (body && at && Math.abs(p.x - at.x) <= c.side / 2 && Math.abs(p.y - at.y) <= c.side / 2) return { kind: 'cube', id: c.id, el: body };
    }
    return null;
  }

  /** Drawn items whose centre lies inside the band (stage units). */
  itemsInside(band: Rect): Id[] {
    const out: Id[] = [];
    for (const [key] of this.registry.entries()) {
      const sep = key.indexOf(':');
      const kind = key.slice(0, sep) as ItemKind;
      const id = key.slice(sep + 1);
      if (kind === 'port') continue;
      const c = this.bodyCentre(kind, id);
      if (c && contains(band, c)) out.push(id);
    }
    return out;
  }
}

/** A gallery globe is dragged by its 240-unit ring square, a small one by its element. */
function inGlobeDragArea(p: Point, orbCentre: Point, size: GlobeSize): boolean {
  const d = GLOBE_DIMS[size];
  const dx = p.x - orbCentre.x;
  const dy = p.y - orbCentre.y;
  if (size === 'gallery') return Math.abs(dx) <= d.ringOuter / 2 && Math.abs(dy) <= d.ringOuter / 2;
  return Math.abs(dx) <= d.boxW / 2 && dy >= -d.boxW / 2 && dy <= d.boxH - d.boxW / 2;
}

/** The focused globe or cube under a client point (the focused views take presses themselves). */
export function focusedHostAt(x: number, y: number): DrawnHost | null {
  for (const h of document.elementsFromPoint(x, y)) {
    if (!h.closest('.lum-focused')) continue;
    const g = h.closest('[data-drop-globe]');
    if (g) return { kind: 'globe', id: g.getAttribute('data-drop-globe') as Id, el: g };
    const c = h.closest('[data-drop-cube]');
    if (c) return { kind: 'cube', id: c.getAttribute('data-drop-cube') as Id, el: c };
  }
  return null;
}
