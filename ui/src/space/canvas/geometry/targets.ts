// Drop targets of a dragged globe or cube, and the ring-press test of a
// globe click. Points are in stage units; thresholds the rules give in screen
// pixels are compared after multiplying by the stage scale.

import { findById } from '../../state/ops';
import type { AppState, Globe, Id, SpacePort, Template } from '../../state/types';
import { orbitRadii, slotPoint, type Vec } from '../../items/geometry/anchors';
import { canHostMoons, iconSizeOf, portSizeOf, type Layout } from './layout';

function dist(a: Vec, b: Vec): number {
  return Math.hypot(a.x - b.x, a.y - b.y);
}

export interface SlotTarget {
  portId: Id;
  slot: number;
}

/** Slots of a port held by globes other than `except`. */
function heldSlots(globes: readonly Globe[], port: SpacePort, except: Id): Set<number> {
  return new Set(globes.filter((g) => g.id !== except && g.dockedToPortId === port.id).map((g) => g.dockSlot ?? 0));
}

/** The nearest free slot point within max(78, 0.34 × port size) px of the pointer. */
export function nearestPortSlot(state: AppState, stage: { width: number; height: number; scale: number }, p: Vec, draggedId: Id): SlotTarget | null {
  let best: (SlotTarget & { d: number }) | null = null;
  for (const port of state.spacePorts) {
    const size = portSizeOf(port);
    const held = heldSlots(state.globes, port, draggedId);
    const limit = Math.max(78, 0.34 * size);
    for (let slot = 0; slot < 4; slot++) {
      if (held.has(slot)) continue;
      const o = slotPoint(slot, size);
      const d = dist(p, { x: port.x * stage.width + o.x, y: port.y * stage.height + o.y }) * stage.scale;
      if (d <= limit && (!best || d < best.d)) best = { portId: port.id, slot, d };
    }
  }
  return best && { portId: best.portId, slot: best.slot };
}

export interface OrbitTarget {
  templateId: Id;
  phase: number;
}

/** Whether `p` lies within 28 px of the template's ellipse; the phase of the pointer on it. */
export function orbitHit(t: Template, stage: { width: number; height: number; scale: number }, p: Vec): number | null {
  const { rx: rxu, ry: ryu } = orbitRadii(t.w, t.h);
  const rx = rxu * stage.scale;
  const ry = ryu * stage.scale;
  const ux = ((p.x - t.x * stage.width) * stage.scale) / rx;
  const uy = ((p.y - t.y * stage.height) * stage.scale) / ry;
  const off = Math.abs(Math.sqrt(ux * ux + uy * uy) - 1) * Math.min(rx, ry);
  if (off > 28) return null;
  let phase = Math.atan2(uy, ux) / (2 * Math.PI);
  if (phase < 0) phase += 1;
  return phase >= 1 ? 0 : phase;
}

/** The first orbit template (collection order) whose ellipse passes near the pointer. */
export function orbitTarget(state: AppState, stage: { width: number; height: number; scale: number }, p: Vec): OrbitTarget | null {
  for (const t of state.templates) {
    if (t.kind !== 'orbit') continue;
    const phase = orbitHit(t, stage, p);
    if (phase !== null) return { templateId: t.id, phase };
  }
  return null;
}

export const RING_NEAR = 82;
export const RING_FAR = 135;

/** Whether a pointer `d` stage units from a globe's centre is on its rings. */
export function onRingBand(d: number): boolean {
  return d >= RING_NEAR && d <= RING_FAR;
}

export interface RingTarget {
  hostId: Id;
  /** Angle of the pointer around the host's centre, radians. */
  angle: number;
}

/** The first globe (collection order, other than `draggedId`) whose rings the pointer is on. */
export function ringTarget(state: AppState, layout: Layout, p: Vec, draggedId: Id | null): RingTarget | null {
  for (const g of state.globes) {
    if (g.id === draggedId || !canHostMoons(g, state)) continue;
    const c = layout.globes.get(g.id)?.centre;
    if (!c || !onRingBand(dist(p, c))) continue;
    return { hostId: g.id, angle: Math.atan2(p.y - c.y, p.x - c.x) };
  }
  return null;
}

/** The icon whose centre is nearest among those closer than (size / 2 + 30) stage units. */
export function iconTarget(state: AppState, stage: { width: number; height: number }, p: Vec): Id | null {
  let best: { id: Id; d: number } | null = null;
  for (const icon of state.icons) {
    const d = dist(p, { x: icon.x * stage.width, y: icon.y * stage.height });
    if (d < iconSizeOf(icon) / 2 + 30 && (!best || d < best.d)) best = { id: icon.id, d };
  }
  return best?.id ?? null;
}

export interface GlobeDropTargets {
  slot: SlotTarget | null;
  orbit: OrbitTarget | null;
  ring: RingTarget | null;
  icon: Id | null;
}

export function globeDropTargets(
  state: AppState,
  layout: Layout,
  stage: { width: number; height: number; scale: number },
  p: Vec,
  draggedId: Id,
): GlobeDropTargets {
  return {
    slot: nearestPortSlot(state, stage, p, draggedId),
    orbit: orbitTarget(state, stage, p),
    ring: ringTarget(state, layout, p, draggedId),
    icon: iconTarget(state, stage, p),
  };
}

export type GlobeDrop =
  | { kind: 'dock'; portId: Id; slot: number }
  | { kind: 'orbit'; templateId: Id; phase: number }
  | { kind: 'moon'; hostId: Id; angle: number }
  | { kind: 'attach'; iconId: Id }
  | null;

/** The first target that applies wins: port slot, orbit, ring, icon. */
export function chooseGlobeDrop(t: GlobeDropTargets): GlobeDrop {
  if (t.slot) return { kind: 'dock', ...t.slot };
  if (t.orbit) return { kind: 'orbit', ...t.orbit };
  if (t.ring) return { kind: 'moon', ...t.ring };
  if (t.icon) return { kind: 'attach', iconId: t.icon };
  return null;
}

/** A cube joins an orbit before a ring. */
export function chooseCubeDrop(t: Pick<GlobeDropTargets, 'orbit' | 'ring'>): GlobeDrop {
  if (t.orbit) return { kind: 'orbit', ...t.orbit };
  if (t.ring) return { kind: 'moon', ...t.ring };
  return null;
}

/**
 * A press outside the globe's body near its equator is a ring press. `r` is
 * the body radius: 75 units at gallery size, else half the orb's height.
 */
export function isRingPress(p: Vec, centre: Vec, r: number): boolean {
  const dx = p.x - centre.x;
  const dy = p.y - centre.y;
  return Math.hypot(dx, dy) > r && Math.abs(dy) < 0.62 * r;
}

/** The globe with `id` when it exists. */
export function globeOf(state: AppState, id: Id): Globe | undefined {
  return findById(state.globes, id);
}
