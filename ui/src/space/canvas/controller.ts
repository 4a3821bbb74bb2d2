// Turns pointer gestures on the gallery into operations. Items are moved on
// screen through their drawn elements while a gesture runs; the state is
// changed once, on release (space ports and most resizes are live).

import type { PointerEvent as ReactPointerEvent } from 'react';
import {
  clamp,
  cubesOf,
  findById,
  MOVE_RANGES,
  onCubeFocus,
  onCubeMove,
  onFocus,
  onIconMove,
  onMove,
  onMoveSelection,
  onSetCubeMoon,
  onSetCubeOrbit,
  onSetGlobeAttachment,
  onSetGlobeDock,
  onSetGlobeMoon,
  onSetGlobeOrbit,
  onSignMove,
  onSpacePortMove,
  onTemplateMove,
  SNOW_GLOBE_ID,
  type Dialogs,
  type Range2D,
  type Selection,
  type WithSelection,
} from '../state/ops';
import type { AppState, Id } from '../state/types';
import type { Handle } from '../items/Landmarks';
import { hostAlertState } from '../items/displayColours';
import { trackPointer } from '../items/pointer';
import type { Layout } from './geometry/layout';
import type { Rect } from './geometry/rects';
import type { Stage } from './geometry/stage';
import { chooseCubeDrop, chooseGlobeDrop, globeDropTargets, isRingPress, orbitTarget, ringTarget, type GlobeDrop } from './geometry/targets';
import { holdMotion } from './frames';
import { ElementRegistry, Nudges, type ItemKind } from './registry';
import { TrayGestures } from './trayGestures';
import { startBand } from './rubberBand';
import { startLandmarkResize } from './landmarkResize';
import type { SpaceCanvasProps } from './types';
import { DrawnGeometry, focusedHostAt, type DrawnHost, type Point } from './drawnGeometry';

export interface CanvasUi {
  root(): HTMLElement | null;
  stageEl(): HTMLElement | null;
  trayEl(): HTMLElement | null;
  marqueeEl(): HTMLElement | null;
  bandEl(): HTMLElement | null;
  selectionBoxEl(): HTMLElement | null;
  ghostEl(): HTMLElement | null;
  traySelection(): readonly Id[];
  setTraySelection(ids: readonly Id[]): void;
  setCardDrag(drag: CardDrag | null): void;
  showToast(text: string): void;
  shakeCube(id: Id): void;
  snowPosition(): { x: number; y: number };
  setSnowPosition(p: { x: number; y: number }): void;
}

export type { Point } from './drawnGeometry';

export interface CardDrag {
  ids: Id[];
  group: boolean;
  /** Where the pointer was when the drag began, in client pixels. */
  x: number;
  y: number;
}

const SNOW_RANGE: Range2D = { x: [0.02, 0.98], y: [0.04, 0.96] };
const PORT_RANGE = MOVE_RANGES.spacePort;
const DOUBLE_CLICK_MS = 500;

const defaultDialogs: Dialogs = {
  alert: (text) => window.alert(text),
  confirm: (text) => window.confirm(text),
};

export { CUBE_FULL_TOAST, cardsDidNotFit } from './trayGestures';


export class CanvasController {
  props!: SpaceCanvasProps;
  stage!: Stage;
  layout!: Layout;
  readonly registry = new ElementRegistry();
  /** Where items are drawn now. */
  readonly drawn: DrawnGeometry;
  private readonly nudges = new Nudges();
  private highlighted = new Set<Element>();
  private lastFocusClick: number | null = null;

  /** Cards carried from the staging tray, and the tray's marquee. */
  private readonly tray: TrayGestures;
  readonly pressTrayCard: TrayGestures['pressCard'];
  readonly pressTrayBackground: TrayGestures['pressBackground'];

  constructor(private readonly ui: CanvasUi) {
    this.drawn = new DrawnGeometry(this.registry, () => ui.stageEl());
    this.tray = new TrayGestures({
      ui,
      state: () => this.state,
      apply: (op) => this.apply(op),
      dialogs: () => this.props.dialogs ?? defaultDialogs,
      dragging: (on) => this.dragging(on),
      highlight: (els) => this.highlight(els),
      dropHostAt: (x, y) => this.dropHostAt(x, y),
    });
    this.pressTrayCard = this.tray.pressCard;
    this.pressTrayBackground = this.tray.pressBackground;
  }

  get cardDragRunning(): boolean {
    return this.tray.running;
  }

  update(props: SpaceCanvasProps, stage: Stage, layout: Layout): void {
    this.props = props;
    this.stage = stage;
    this.layout = layout;
    this.drawn.update(stage, layout);
  }

  // ---- applying operations ----

  private get state(): AppState {
    return this.props.state;
  }

  private apply(op: (s: AppState) => AppState): void {
    this.props.onApply(op);
  }

  /** Runs an operation that also decides the selection; both are applied. */
  private applyWithSelection(op: (s: AppState, sel: Selection) => WithSelection): void {
    const before = this.props.selection;
    let selection: Selection | undefined;
    this.props.onApply((s) => {
      const r = op(s, before);
      selection = r.selection;
      return r.state;
    });
    if (selection !== undefined && selection !== before) this.props.onSelectionChange(selection);
  }

  private setSelection(ids: readonly Id[]): void {
    this.props.onSelectionChange([...new Set(ids)]);
  }

  // ---- coordinates ----

  /** Maps a pointer offset in pixels to a normalised position, clamped to the item's range. */
  private clampedMover(start: Point, range: { x: readonly [number, number]; y: readonly [number, number] }) {
    return (dx: number, dy: number): Point => ({
      x: clamp(start.x + dx / this.drawn.pxWidth, range.x[0], range.x[1]),
      y: clamp(start.y + dy / this.drawn.pxHeight, range.y[0], range.y[1]),
    });
  }

  private dragging(on: boolean): void {
    this.ui.root()?.classList.toggle('is-dragging', on);
    holdMotion(on ? this.nudges.elements : null);
  }

  // ---- followers ----

  private moonsOf(hostId: Id): [ItemKind, Id][] {
    const out: [ItemKind, Id][] = [];
    for (const p of this.layout.globes.values()) if (p.binding.kind === 'moon' && p.binding.hostId === hostId) out.push(['globe', p.id]);
    for (const p of this.layout.cubes.values()) if (p.binding.kind === 'moon' && p.binding.hostId === hostId) out.push(['cube', p.id]);
    return out;
  }

  private attachedTo(iconId: Id): [ItemKind, Id][] {
    return [...this.layout.globes.values()].filter((p) => p.binding.kind === 'attached' && p.binding.iconId === iconId).map((p) => ['globe', p.id]);
  }

  private ridersOf(pathId: Id): [ItemKind, Id][] {
    const out: [ItemKind, Id][] = [];
    for (const p of this.layout.globes.values()) if (p.binding.kind === 'rider' && p.binding.pathId === pathId) out.push(['globe', p.id]);
    for (const p of this.layout.cubes.values()) if (p.binding.kind === 'rider' && p.binding.pathId === pathId) out.push(['cube', p.id]);
    return out;
  }

  private followersOf(kind: ItemKind, id: Id): [ItemKind, Id][] {
    if (kind === 'globe') return this.moonsOf(id);
    if (kind === 'icon') return this.attachedTo(id);
    if (kind === 'template') return this.ridersOf(id);
    return [];
  }

  private nudge(kind: ItemKind, id: Id, dx: number, dy: number): void {
    this.nudges.set(this.registry.get(kind, id), dx, dy);
    for (const [k, f] of this.followersOf(kind, id)) this.nudges.set(this.registry.get(k, f), dx, dy);
  }

  private endNudges(): void {
    this.nudges.clear();
    this.dragging(false);
  }

  // ---- highlights ----

  private highlight(els: (Element | null | undefined)[]): void {
    const next = new Set(els.filter((e): e is Element => !!e));
    for (const el of this.highlighted) if (!next.has(el)) el.classList.remove('is-drop-target');
    for (const el of next) el.classList.add('is-drop-target');
    this.highlighted = next;
  }

  private globeTargetElements(t: ReturnType<typeof globeDropTargets>): (Element | null | undefined)[] {
    return [
      t.slot ? this.registry.get('port', t.slot.portId)?.querySelector(`[data-slot="${t.slot.portId}:${t.slot.slot}"]`) : null,
      t.orbit ? this.registry.get('template', t.orbit.templateId) : null,
      t.ring ? this.registry.get('globe', t.ring.hostId) : null,
      t.icon ? this.registry.get('icon', t.icon) : null,
    ];
  }

  // ---- presses on items ----

  /** Shared start of a press on a globe, cube, icon, sign or template; false when no drag follows. */
  private pressSelection(kind: ItemKind, id: Id, e: PointerEvent): 'drag' | 'selection-drag' | 'none' {
    const sel = this.props.selection;
    if (e.shiftKey && (kind === 'globe' || kind === 'cube' || kind === 'icon')) {
      this.setSelection(sel.includes(id) ? sel.filter((s) => s !== id) : [...sel, id]);
      return 'none';
    }
    if (sel.includes(id) && sel.length >= 2) {
      this.startSelectionDrag(e);
      return 'selection-drag';
    }
    if (kind === 'template') {
      if (sel.length !== 1 || sel[0] !== id) this.setSelection([id]);
    } else if (kind === 'port') {
      if (sel.length) this.setSelection([]);
    } else if (!sel.includes(id) && sel.length) {
      this.setSelection([]);
    }
    return 'drag';
  }

  private galleryLocked(): boolean {
    return !!this.state.focusedGlobeId || !!this.state.focusedCubeId;
  }

  private pressGlobe(id: Id, e: PointerEvent): void {
    const globe = findById(this.state.globes, id);
    const place = this.layout.globes.get(id);
    if (!globe || !place) return;
    const pressPoint = this.drawn.stagePoint(e.clientX, e.clientY);
    const orbCentre = this.drawn.bodyCentre('globe', id) ?? place.centre;
    if (this.pressSelection('globe', id, e) !== 'drag') return;

    const ringPress = isRingPress(pressPoint, orbCentre, place.size === 'gallery' ? 75 : 28);

    // A bound globe is set free where it is drawn before anything else happens.
    let start: Point = { x: globe.x, y: globe.y };
    if (place.binding.kind !== 'free') {
      start = this.drawn.drawnNormalised('globe', id, place.centre);
      const b = place.binding;
      this.applyWithSelection((s, sel) => {
        const moved = onMove(s, id, start.x, start.y);
        if (b.kind === 'attached') return onSetGlobeAttachment(moved, sel, id, null);
        if (b.kind === 'moon') return onSetGlobeMoon(moved, sel, id, null);
        if (b.kind === 'rider') return onSetGlobeOrbit(moved, sel, id, null);
        return { state: onSetGlobeDock(moved, id, null), selection: sel };
      });
    }

    const range = MOVE_RANGES.globe;
    const at = this.clampedMover(start, range);
    let drop: GlobeDrop = null;
    trackPointer(e, {
      threshold: 5,
      capture: true,
      onDragStart: () => this.dragging(true),
      onDragMove: (ev, dx, dy) => {
        if (!findById(this.state.globes, id)) return;
        const p = at(dx, dy);
        this.nudge('globe', id, (p.x - start.x) * this.stage.width, (p.y - start.y) * this.stage.height);
        const targets = globeDropTargets(this.state, this.layout, this.stage, this.drawn.stagePoint(ev.clientX, ev.clientY), id);
        drop = chooseGlobeDrop(targets);
        this.highlight(this.globeTargetElements(targets));
      },
      onDragEnd: (_ev, dx, dy) => {
        this.endNudges();
        this.highlight([]);
        if (!findById(this.state.globes, id)) return;
        const p = at(dx, dy);
        const d = drop;
        this.applyWithSelection((s, sel) => {
          const moved = onMove(s, id, p.x, p.y);
          if (!d) return { state: moved, selection: sel };
          if (d.kind === 'dock') return { state: onSetGlobeDock(moved, id, d.portId, d.slot), selection: sel };
          if (d.kind === 'orbit') return onSetGlobeOrbit(moved, sel, id, d.templateId, d.phase);
          if (d.kind === 'moon') return onSetGlobeMoon(moved, sel, id, d.hostId, d.angle);
          return onSetGlobeAttachment(moved, sel, id, d.iconId);
        });
      },
      onClick: (ev) => {
        const g = findById(this.state.globes, id);
        if (!g) return;
        if (ringPress && hostAlertState(g.cardIds, this.props.dueCards)) {
          this.props.onOpenAlertPopover?.('globe', id, ev.clientX, ev.clientY);
          return;
        }
        this.applyWithSelection((s, sel) => onFocus(s, sel, id));
        this.lastFocusClick = performance.now();
      },
      onCancel: () => {
        this.endNudges();
        this.highlight([]);
      },
    });
  }

  private pressCube(id: Id, e: PointerEvent): void {
    const cube = findById(cubesOf(this.state), id);
    const place = this.layout.cubes.get(id);
    if (!cube || !place) return;
    if (this.pressSelection('cube', id, e) !== 'drag') return;

    let start: Point = { x: cube.x, y: cube.y };
    if (place.binding.kind !== 'free') {
      start = this.drawn.drawnNormalised('cube', id, place.centre);
      const b = place.binding;
      this.applyWithSelection((s, sel) => {
        const moved = onCubeMove(s, id, start.x, start.y);
        return b.kind === 'moon' ? onSetCubeMoon(moved, sel, id, null) : onSetCubeOrbit(moved, sel, id, null);
      });
    }
    const range = MOVE_RANGES.cube;
    const at = this.clampedMover(start, range);
    let drop: GlobeDrop = null;
    trackPointer(e, {
      threshold: 5,
      capture: true,
      onDragStart: () => this.dragging(true),
      onDragMove: (ev, dx, dy) => {
        if (!findById(cubesOf(this.state), id)) return;
        const p = at(dx, dy);
        this.nudge('cube', id, (p.x - start.x) * this.stage.width, (p.y - start.y) * this.stage.height);
        const pointer = this.drawn.stagePoint(ev.clientX, ev.clientY);
        const targets = { orbit: orbitTarget(this.state, this.stage, pointer), ring: ringTarget(this.state, this.layout, pointer, null) };
        drop = chooseCubeDrop(targets);
        this.highlight([
          targets.orbit ? this.registry.get('template', targets.orbit.templateId) : null,
          targets.ring ? this.registry.get('globe', targets.ring.hostId) : null,
        ]);
      },
      onDragEnd: (_ev, dx, dy) => {
        this.endNudges();
        this.highlight([]);
        if (!findById(cubesOf(this.state), id)) return;
        const p = at(dx, dy);
        const d = drop;
        this.applyWithSelection((s, sel) => {
          const moved = onCubeMove(s, id, p.x, p.y);
          if (d?.kind === 'orbit') return onSetCubeOrbit(moved, sel, id, d.templateId, d.phase);
          if (d?.kind === 'moon') return onSetCubeMoon(moved, sel, id, d.hostId, d.angle);
          return { state: moved, selection: sel };
        });
      },
      onClick: (ev) => {
        const c = findById(cubesOf(this.state), id);
        if (!c) return;
        if (hostAlertState(c.cardIds, this.props.dueCards)) {
          this.props.onOpenAlertPopover?.('cube', id, ev.clientX, ev.clientY);
          return;
        }
        this.applyWithSelection((s, sel) => onCubeFocus(s, sel, id));
        this.lastFocusClick = performance.now();
      },
      onCancel: () => {
        this.endNudges();
        this.highlight([]);
      },
    });
  }

  /** Icons, signs, templates and space ports: their bodies and their resize handles. */
  pressLandmark = (kind: 'icon' | 'sign' | 'template' | 'port', id: Id, handle: Handle, re: ReactPointerEvent): void => {
    const e = re.nativeEvent;
    if (e.button !== 0 || this.galleryLocked()) return;
    re.stopPropagation();
    if (handle !== 'body') {
      startLandmarkResize(
        {
          stage: this.stage,
          state: () => this.state,
          apply: (op) => this.apply(op),
          element: () => this.registry.get(kind, id),
          body: () => this.registry.body(kind, id),
          stagePoint: (x, y) => this.drawn.stagePoint(x, y),
          dragging: (on) => this.dragging(on),
          stillThere: () => !!this.landmark(kind, id),
        },
        kind,
        id,
        handle,
        e,
      );
      return;
    }
    const item = this.landmark(kind, id);
    if (!item) return;
    if (this.pressSelection(kind, id, e) !== 'drag') return;
    const range = kind === 'port' ? PORT_RANGE : MOVE_RANGES[kind];
    const start = { x: item.x, y: item.y };
    const at = this.clampedMover(start, range);
    trackPointer(e, {
      threshold: kind === 'sign' ? 4 : 5,
      onDragStart: () => this.dragging(true),
      onDragMove: (_ev, dx, dy) => {
        if (!this.landmark(kind, id)) return;
        const p = at(dx, dy);
        if (kind === 'port') this.apply((s) => onSpacePortMove(s, id, p.x, p.y));
        else this.nudge(kind, id, (p.x - start.x) * this.stage.width, (p.y - start.y) * this.stage.height);
      },
      onDragEnd: (_ev, dx, dy) => {
        this.endNudges();
        if (!this.landmark(kind, id) || kind === 'port') return;
        const p = at(dx, dy);
        if (kind === 'icon') this.apply((s) => onIconMove(s, id, p.x, p.y));
        else if (kind === 'sign') this.apply((s) => onSignMove(s, id, p.x, p.y));
        else this.apply((s) => onTemplateMove(s, id, p.x, p.y));
      },
      onClick: () => {
        if (kind === 'icon') this.props.onIconClick?.(id);
      },
      onCancel: () => this.endNudges(),
    });
  };

  /** The selection box in stage units. */
  selectionRect(selection: Selection): Rect | null {
    return this.drawn.selectionRect(selection);
  }

  stagePoint(clientX: number, clientY: number): Point {
    return this.drawn.stagePoint(clientX, clientY);
  }

  private landmark(kind: 'icon' | 'sign' | 'template' | 'port', id: Id): { x: number; y: number } | undefined {
    const s = this.state;
    if (kind === 'icon') return findById(s.icons, id);
    if (kind === 'sign') return findById(s.signs, id);
    if (kind === 'template') return findById(s.templates, id);
    return findById(s.spacePorts, id);
  }

  // ---- selection ----

  private startSelectionDrag(e: PointerEvent): void {
    const ids = [...this.props.selection];
    const box = this.ui.selectionBoxEl();
    let last = { dx: 0, dy: 0 };
    // The snow globe is not in the record: it moves with the selection on screen only.
    const snowStart = this.ui.snowPosition();
    const snow = ids.includes(SNOW_GLOBE_ID)
      ? { el: this.registry.get('snow', SNOW_GLOBE_ID), at: this.clampedMover(snowStart, SNOW_RANGE) }
      : null;
    trackPointer(e, {
      threshold: 4,
      onDragStart: () => this.dragging(true),
      onDragMove: (_ev, dx, dy) => {
        last = { dx: dx / this.drawn.pxWidth, dy: dy / this.drawn.pxHeight };
        const before = this.state;
        const after = onMoveSelection(before, last.dx, last.dy, ids);
        const W = this.stage.width;
        const H = this.stage.height;
        const each = <T extends { id: Id; x: number; y: number }>(kind: ItemKind, a: readonly T[], b: readonly T[]) => {
          a.forEach((item, i) => {
            const moved = b[i];
            if (moved && moved !== item) this.nudge(kind, item.id, (moved.x - item.x) * W, (moved.y - item.y) * H);
          });
        };
        each('globe', before.globes, after.globes);
        each('icon', before.icons, after.icons);
        each('sign', before.signs, after.signs);
        each('template', before.templates, after.templates);
        each('cube', cubesOf(before), cubesOf(after));
        if (snow) {
          const p = snow.at(dx, dy);
          this.nudges.set(snow.el, (p.x - snowStart.x) * W, (p.y - snowStart.y) * H);
        }
        this.nudges.set(box ?? undefined, dx / this.stage.scale, dy / this.stage.scale);
      },
      onDragEnd: (_ev, px, py) => {
        this.endNudges();
        const { dx, dy } = last;
        if (snow) this.ui.setSnowPosition(snow.at(px, py));
        this.apply((s) => onMoveSelection(s, dx, dy, ids));
      },
      onCancel: () => this.endNudges(),
    });
  }

  // ---- rubber band ----

  /**
   * A press on the gallery that no element took: on a globe or cube (their
   * drawn surfaces let presses through, see hostAt), else a rubber band.
   */
  pressBackground = (re: ReactPointerEvent): void => {
    const e = re.nativeEvent;
    if (e.button !== 0 || this.galleryLocked()) return;
    const target = e.target as HTMLElement;
    if (!target.closest('[data-band-surface]') || target.closest('[data-item]')) return;
    const host = this.drawn.hostAt(e.clientX, e.clientY, 'press');
    if (host?.kind === 'globe') this.pressGlobe(host.id, e);
    else if (host?.kind === 'cube') this.pressCube(host.id, e);
    else
      startBand(e, {
        drawn: this.drawn,
        bandEl: () => this.ui.bandEl(),
        select: (ids, additive) => this.setSelection(additive ? [...this.props.selection, ...ids] : ids),
        clear: () => this.clearSelection(),
      });
  };

  private clearSelection(): void {
    if (this.props.selection.length) this.props.onSelectionChange([]);
  }

  // ---- snow globe ----

  pressSnow = (re: ReactPointerEvent): void => {
    const e = re.nativeEvent;
    if (e.button !== 0 || this.galleryLocked()) return;
    re.stopPropagation();
    const start = this.ui.snowPosition();
    const el = this.registry.get('snow', SNOW_GLOBE_ID);
    const at = this.clampedMover(start, SNOW_RANGE);
    trackPointer(e, {
      threshold: 0,
      onDragStart: () => this.dragging(true),
      onDragMove: (_ev, dx, dy) => {
        const p = at(dx, dy);
        this.nudges.set(el, (p.x - start.x) * this.stage.width, (p.y - start.y) * this.stage.height);
      },
      onDragEnd: (_ev, dx, dy) => {
        this.endNudges();
        this.ui.setSnowPosition(at(dx, dy));
      },
      onCancel: () => this.endNudges(),
    });
  };

  // ---- focused views ----

  /** A press in a focused view soon after the click that focused it opens the card grid. */
  takeDoubleClick(e: ReactPointerEvent): boolean {
    const t = this.lastFocusClick;
    this.lastFocusClick = null;
    if (t === null || e.pointerType !== 'mouse') return false;
    if ((e.target as HTMLElement).closest('button')) return false;
    return performance.now() - t <= DOUBLE_CLICK_MS;
  }

  // ---- staging tray ----

  /** The globe or cube a tray card would be dropped on: the focused one, or any drawn in the gallery. */
  private dropHostAt(x: number, y: number): DrawnHost | null {
    if (this.galleryLocked()) return focusedHostAt(x, y);
    return this.drawn.hostAt(x, y, 'drop');
  }

  /** Escape: a card drag is cancelled by its own gesture; otherwise the tray selection is cleared. */
  onEscape(): void {
    if (!this.cardDragRunning && this.ui.traySelection().length) this.ui.setTraySelection([]);
    this.clearSelection();
  }
}
