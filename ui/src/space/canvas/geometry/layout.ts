// Where each globe and cube is drawn in the gallery and at what size. Moons
// and orbit riders move; their entries give what they circle and where they
// start, and the drawn element tells where they are now.

import { cubesOf, findById } from '../../state/ops';
import type { AppState, Cube, Globe, Icon, Id, SpacePort, Template } from '../../state/types';
import { attachmentDistance, attachmentOffset, dockOffset, moonOffset, orbitPoint, orbitRadii, PORT_DEFAULT_SIZE, type Vec } from '../../items/geometry/anchors';
import type { GlobeSize } from '../../items/geometry/sizes';
import type { Stage } from './stage';

export type Binding =
  | { kind: 'free' }
  | { kind: 'attached'; iconId: Id }
  | { kind: 'docked'; portId: Id; slot: number }
  | { kind: 'moon'; hostId: Id; angle: number; host: Vec }
  | { kind: 'rider'; pathId: Id; phase: number; centre: Vec; rx: number; ry: number };

export interface GlobePlace {
  id: Id;
  size: GlobeSize;
  binding: Binding;
  /** Centre in stage units: the static place, or the starting place of a moon or rider. */
  centre: Vec;
}

export interface CubePlace {
  id: Id;
  side: number;
  binding: Binding;
  centre: Vec;
}

export interface Layout {
  globes: Map<Id, GlobePlace>;
  cubes: Map<Id, CubePlace>;
}

const iconSize = (icon: Icon) => icon.size ?? 110;
export const iconSizeOf = iconSize;
export const portSizeOf = (port: SpacePort) => port.size ?? PORT_DEFAULT_SIZE;

/** A globe can hold moons while its rings show and it is full size and free of icons. */
export function canHostMoons(globe: Globe | undefined, state: AppState): globe is Globe {
  if (!globe) return false;
  if (globe.ringsVisible === false || globe.shrunk) return false;
  return !findById(state.icons, globe.attachedIconId);
}

function riderBinding(t: Template, phase: number, stage: Stage): Binding {
  const { rx, ry } = orbitRadii(t.w, t.h);
  return { kind: 'rider', pathId: t.id, phase, centre: { x: t.x * stage.width, y: t.y * stage.height }, rx, ry };
}

function point(stage: Stage, item: { x: number; y: number }): Vec {
  return { x: item.x * stage.width, y: item.y * stage.height };
}

function plus(a: Vec, b: Vec): Vec {
  return { x: a.x + b.x, y: a.y + b.y };
}

/** Attachment offsets of every globe drawn around an icon, by globe id. */
function attachmentOffsets(state: AppState, stage: Stage): Map<Id, Vec> {
  const byIcon = new Map<Id, Globe[]>();
  for (const g of state.globes) {
    if (!g.attachedIconId || !findById(state.icons, g.attachedIconId)) continue;
    const list = byIcon.get(g.attachedIconId) ?? [];
    list.push(g);
    byIcon.set(g.attachedIconId, list);
  }
  const d = attachmentDistance(stage.width, stage.height);
  const out = new Map<Id, Vec>();
  for (const list of byIcon.values()) {
    const sorted = [...list].sort((a, b) => (a.id < b.id ? -1 : a.id > b.id ? 1 : 0));
    sorted.forEach((g, i) => out.set(g.id, attachmentOffset(i, sorted.length, d)));
  }
  return out;
}

function globePlace(state: AppState, g: Globe, stage: Stage, attach: Map<Id, Vec>, hostCentre: (id: Id) => Vec): GlobePlace {
  const icon = findById(state.icons, g.attachedIconId);
  if (icon) {
    return { id: g.id, size: 'attached', binding: { kind: 'attached', iconId: icon.id }, centre: plus(point(stage, icon), attach.get(g.id) ?? { x: 0, y: 0 }) };
  }
  const port = findById(state.spacePorts, g.dockedToPortId);
  if (port) {
    const slot = g.dockSlot ?? 0;
    return {
      id: g.id,
      size: g.shrunk ? 'attached' : 'gallery',
      binding: { kind: 'docked', portId: port.id, slot },
      centre: plus(point(stage, port), dockOffset(slot, portSizeOf(port))),
    };
  }
  const host = findById(state.globes, g.moonOfGlobeId);
  if (host && host.id !== g.id && canHostMoons(host, state)) {
    const angle = g.moonAngle0 ?? 0;
    const hc = hostCentre(host.id);
    return { id: g.id, size: 'attached', binding: { kind: 'moon', hostId: host.id, angle, host: hc }, centre: plus(hc, moonOffset(angle)) };
  }
  const path = findById(state.templates, g.orbitPathId);
  if (path && path.kind === 'orbit') {
    const b = riderBinding(path, g.orbitPhase ?? 0, stage);
    return { id: g.id, size: 'attached', binding: b, centre: plus(point(stage, path), orbitPoint(path.w, path.h, g.orbitPhase ?? 0)) };
  }
  return { id: g.id, size: g.shrunk ? 'attached' : 'gallery', binding: { kind: 'free' }, centre: point(stage, g) };
}

function cubePlace(state: AppState, c: Cube, stage: Stage, hostCentre: (id: Id) => Vec): CubePlace {
  const host = findById(state.globes, c.moonOfGlobeId);
  if (host && canHostMoons(host, state)) {
    const angle = c.moonAngle0 ?? 0;
    const hc = hostCentre(host.id);
    return { id: c.id, side: 56, binding: { kind: 'moon', hostId: host.id, angle, host: hc }, centre: plus(hc, moonOffset(angle)) };
  }
  const path = findById(state.templates, c.orbitPathId);
  if (path && path.kind === 'orbit') {
    return { id: c.id, side: 56, binding: riderBinding(path, c.orbitPhase ?? 0, stage), centre: plus(point(stage, path), orbitPoint(path.w, path.h, c.orbitPhase ?? 0)) };
  }
  return { id: c.id, side: 76, binding: { kind: 'free' }, centre: point(stage, c) };
}

export function computeLayout(state: AppState, stage: Stage): Layout {
  const attach = attachmentOffsets(state, stage);
  const globes = new Map<Id, GlobePlace>();
  // Hosts are full-size globes that are neither moons nor riders nor attached, so
  // one pass with the host's own place is enough.
  const hostCentre = (id: Id): Vec => {
    const host = findById(state.globes, id) as Globe;
    const port = findById(state.spacePorts, host.dockedToPortId);
    if (port) return plus(point(stage, port), dockOffset(host.dockSlot ?? 0, portSizeOf(port)));
    return point(stage, host);
  };
  for (const g of state.globes) globes.set(g.id, globePlace(state, g, stage, attach, hostCentre));
  const cubes = new Map<Id, CubePlace>();
  for (const c of cubesOf(state)) cubes.set(c.id, cubePlace(state, c, stage, hostCentre));
  return { globes, cubes };
}
