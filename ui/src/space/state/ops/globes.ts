// Globe operations raised by the canvas and the focused globe view.

import { PRESENT_HEADLINE_MAX } from '../limits';
import type { AppState, Globe, Id, PresentHeadline } from '../types';
import {
  appendMissing,
  findById,
  moveWithin,
  omitKey,
  patchItem,
  placedAt,
  takeCardsEverywhere,
} from './common';
import { UNTITLED } from './create';
import { releaseMoonsOf, spaceMoonsForJoin, spaceRidersForJoin } from './orbits';
import { EMPTY_SELECTION, type Selection, type WithSelection } from './selection';

function patchGlobe(state: AppState, id: Id, fn: (g: Globe) => Globe): AppState {
  return patchItem(state, 'globes', id, fn);
}

function set<K extends keyof Globe>(g: Globe, key: K, value: Globe[K]): Globe {
  return g[key] === value ? g : { ...g, [key]: value };
}

/**
 * Ends every binding of the globe other than `keep`: a globe is attached,
 * a moon, an orbit rider or docked, never two at once.
 */
function unbind(g: Globe, keep: 'moon' | 'orbit' | 'dock'): Globe {
  let next = g;
  if (next.attachedIconId) next = { ...next, attachedIconId: null };
  if (keep !== 'moon' && next.moonOfGlobeId) next = { ...next, moonOfGlobeId: null };
  if (keep !== 'orbit' && next.orbitPathId) next = { ...next, orbitPathId: null };
  if (keep !== 'dock' && next.dockedToPortId) next = omitKey({ ...next, dockedToPortId: null }, 'dockSlot');
  return next;
}

export function onMove(state: AppState, id: Id, x: number, y: number): AppState {
  return patchGlobe(state, id, (g) => placedAt(g, x, y));
}

/** Titles are trimmed; an empty one becomes "Untitled". */
export function onTitleChange(state: AppState, id: Id, title: string): AppState {
  return patchGlobe(state, id, (g) => set(g, 'title', title.trim() || UNTITLED));
}

export function onRingColorChange(state: AppState, id: Id, colour: string): AppState {
  return patchGlobe(state, id, (g) => set(g, 'ringColor', colour));
}

export function onWireframeColorChange(state: AppState, id: Id, colour: string): AppState {
  return patchGlobe(state, id, (g) => set(g, 'wireframeColor', colour));
}

/** Hiding the rings lets the moons go: there is nothing left for them to circle. */
export function onRingsVisibleChange(state: AppState, id: Id, visible: boolean): AppState {
  if (!findById(state.globes, id)) return state;
  const next = patchGlobe(state, id, (g) => set(g, 'ringsVisible', visible));
  return visible ? next : releaseMoonsOf(next, id);
}

/** A shrunk globe is too small to hold moons. */
export function onShrunkChange(state: AppState, id: Id, shrunk: boolean): AppState {
  if (!findById(state.globes, id)) return state;
  const next = patchGlobe(state, id, (g) => set(g, 'shrunk', shrunk));
  return shrunk ? releaseMoonsOf(next, id) : next;
}

export function onPrivateChange(state: AppState, id: Id, isPrivate: boolean): AppState {
  return patchGlobe(state, id, (g) => set(g, 'private', isPrivate));
}

export function onPresentHeadlineChange(state: AppState, id: Id, headline: PresentHeadline): AppState {
  const kept = { ...headline, text: headline.text.slice(0, PRESENT_HEADLINE_MAX) };
  return patchGlobe(state, id, (g) => ({ ...g, presentHeadline: kept }));
}

/** Attaching to an icon (or detaching with null); an attached globe gives up its moons. */
export function onSetGlobeAttachment(state: AppState, selection: Selection, id: Id, iconId: Id | null): WithSelection {
  if (!findById(state.globes, id) || (iconId !== null && !findById(state.icons, iconId))) return { state, selection };
  const next = patchGlobe(state, id, (g) => set(g, 'attachedIconId', iconId));
  return { state: iconId === null ? next : releaseMoonsOf(next, id), selection: EMPTY_SELECTION };
}

/**
 * Makes the globe a moon of `hostId` at `angle` (else its last angle, else 0),
 * spacing the host's moons evenly; null frees it and lets it grow again.
 */
export function onSetGlobeMoon(state: AppState, selection: Selection, id: Id, hostId: Id | null, angle?: number): WithSelection {
  const globe = findById(state.globes, id);
  if (!globe) return { state, selection };
  if (hostId === null) {
    const next = patchGlobe(state, id, (g) => set(set(g, 'moonOfGlobeId', null), 'shrunk', false));
    return { state: next, selection: EMPTY_SELECTION };
  }
  if (hostId === id || !findById(state.globes, hostId)) return { state, selection };
  const start = Number.isFinite(angle) ? (angle as number) : (globe.moonAngle0 ?? 0);
  const released = releaseMoonsOf(state, id);
  const spaced = spaceMoonsForJoin(released, { kind: 'globe', id }, hostId, start);
  const next = patchGlobe(spaced.state, id, (g) => ({
    ...unbind(g, 'moon'),
    moonOfGlobeId: hostId,
    moonAngle0: spaced.value,
    shrunk: true,
  }));
  return { state: next, selection: EMPTY_SELECTION };
}

/**
 * Puts the globe on orbit template `pathId` at `phase`, spacing the riders
 * evenly; null takes it off and lets it grow again.
 */
export function onSetGlobeOrbit(state: AppState, selection: Selection, id: Id, pathId: Id | null, phase = 0): WithSelection {
  if (!findById(state.globes, id)) return { state, selection };
  if (pathId === null) {
    const next = patchGlobe(state, id, (g) => set(set(g, 'orbitPathId', null), 'shrunk', false));
    return { state: next, selection: EMPTY_SELECTION };
  }
  if (findById(state.templates, pathId)?.kind !== 'orbit') return { state, selection };
  const released = releaseMoonsOf(state, id);
  const spaced = spaceRidersForJoin(released, { kind: 'globe', id }, pathId, Number.isFinite(phase) ? phase : 0);
  const next = patchGlobe(spaced.state, id, (g) => ({
    ...unbind(g, 'orbit'),
    orbitPathId: pathId,
    orbitPhase: spaced.value,
    shrunk: true,
  }));
  return { state: next, selection: EMPTY_SELECTION };
}

/** Docks the globe at a port slot (0 when not given); null undocks it. */
export function onSetGlobeDock(state: AppState, id: Id, portId: Id | null, slot?: number): AppState {
  if (portId === null) return patchGlobe(state, id, (g) => omitKey(set(g, 'dockedToPortId', null), 'dockSlot'));
  if (!findById(state.spacePorts, portId)) return state;
  return patchGlobe(state, id, (g) => ({ ...unbind(g, 'dock'), dockedToPortId: portId, dockSlot: slot ?? 0 }));
}

export function onReorderCardsOnGlobe(state: AppState, id: Id, from: number, to: number): AppState {
  return patchGlobe(state, id, (g) => set(g, 'cardIds', moveWithin(g.cardIds, from, to)));
}

/**
 * Removes the globe after its confirmation. Its cards are dropped (their
 * records are left for the storage sweep) or go to the staging tray; its
 * moons go free.
 */
export function deleteGlobe(state: AppState, id: Id, deleteCards: boolean): AppState {
  const globe = findById(state.globes, id);
  if (!globe) return state;
  let next = releaseMoonsOf(state, id);
  next = { ...next, globes: next.globes.filter((g) => g.id !== id) };
  next = deleteCards
    ? takeCardsEverywhere(next, new Set(globe.cardIds))
    : { ...next, orphanCardIds: appendMissing(next.orphanCardIds, globe.cardIds) };
  if (next.focusedGlobeId === id) next = { ...next, focusedGlobeId: null };
  return next;
}

