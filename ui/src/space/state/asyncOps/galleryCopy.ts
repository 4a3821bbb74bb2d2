// Duplicating a globe or cube in the gallery, and the copying pieces that
// sending one to another universe shares with it.

import { get as getCardMeta, merge as mergeCardMeta } from '../../../cards/meta';
import type { CardMeta } from '../../../cards/meta';
import { getCardScene, getCardSvg, setCardScene, setCardSvg } from '../../../storage/blobStore';
import { makeId } from '../ids';
import { clamp, cubesOf, withCubes } from '../ops/common';
import { besideSpot, type Point } from '../ops/placement';
import type { AppState, Cube, Globe, Id } from '../types';

/** What the asynchronous operations need of the live app state. */
export interface LiveState {
  getState(): AppState;
  apply(op: (s: AppState) => AppState): void;
}

export type HostKind = 'globe' | 'cube';

const COPY_AT_END = /\bCOPY(?:\s+(\d+))?$/;

/** Ideas → Ideas COPY → Ideas COPY 2 → Ideas COPY 3 … */
export function duplicateTitle(title: string): string {
  const base = title.trim() || 'Untitled';
  const m = COPY_AT_END.exec(base);
  if (!m) return `${base} COPY`;
  const n = m[1] === undefined ? 2 : Number(m[1]) + 1;
  return `${base.replace(/\s+\d+$/, '')} ${n}`;
}

export function hasAnyField(meta: CardMeta | undefined): meta is CardMeta {
  return meta !== undefined && Object.keys(meta).length > 0;
}

export function newCardIds(cardIds: readonly Id[]): Map<Id, Id> {
  const ids = new Map<Id, Id>();
  for (const id of cardIds) if (!ids.has(id)) ids.set(id, makeId('c'));
  return ids;
}

function shifted(v: number | undefined): number {
  return clamp((typeof v === 'number' ? v : 0.5) + 0.06, 0.05, 0.95);
}

/** A free copy of a globe: new id and cards, relationships cleared. */
export function copyGlobe(globe: Globe, cards: Map<Id, Id>, at: { x: number; y: number }, title: string): Globe {
  return {
    ...globe,
    id: makeId('g'),
    title,
    cardIds: globe.cardIds.map((id) => cards.get(id) ?? id),
    x: at.x,
    y: at.y,
    attachedIconId: null,
    moonOfGlobeId: null,
    orbitPathId: null,
    dockedToPortId: null,
  };
}

export function copyCube(cube: Cube, cards: Map<Id, Id>, at: { x: number; y: number }, title: string): Cube {
  return {
    ...cube,
    id: makeId('cube'),
    title,
    cardIds: cube.cardIds.map((id) => cards.get(id) ?? id),
    x: at.x,
    y: at.y,
    moonOfGlobeId: null,
    orbitPathId: null,
  };
}

export function findHost(state: AppState, kind: HostKind, id: Id): Globe | Cube | undefined {
  return kind === 'globe' ? state.globes.find((g) => g.id === id) : cubesOf(state).find((c) => c.id === id);
}

/** Copies each card's record and drawing under its new id in the live stores. */
async function copyCardsLive(cards: Map<Id, Id>, kind: HostKind): Promise<void> {
  const writes: Promise<unknown>[] = [];
  for (const [oldId, newId] of cards) {
    const meta = getCardMeta(oldId);
    if (hasAnyField(meta)) {
      try {
        mergeCardMeta(newId, { ...meta });
      } catch (err) {
        console.warn(kind === 'globe' ? '[duplicate] card meta copy failed:' : '[duplicate] cube card meta copy failed:', err);
      }
    }
    const svg = getCardSvg(oldId);
    if (svg !== undefined && svg !== null) writes.push(setCardSvg(newId, svg));
    const scene = getCardScene(oldId);
    if (scene !== undefined && scene !== null) writes.push(setCardScene(newId, scene));
  }
  await Promise.all(writes);
}

function positionOf(item: { x?: number; y?: number }): Point {
  return { x: typeof item.x === 'number' ? item.x : 0.5, y: typeof item.y === 'number' ? item.y : 0.5 };
}

/** Beside the source where the copy covers nothing; a small shift when every side is taken. */
export function copySpot(state: AppState, source: Globe | Cube): Point {
  const others = [...state.globes, ...cubesOf(state), ...state.signs, ...state.icons, ...state.spacePorts, ...state.templates]
    .filter((item) => item.id !== source.id)
    .map(positionOf);
  return besideSpot(positionOf(source), others) ?? { x: shifted(source.x), y: shifted(source.y) };
}

/** Duplicates a globe or cube beside itself; returns the new title, or null when it is gone. */
export async function duplicateInGallery(live: LiveState, kind: HostKind, id: Id): Promise<string | null> {
  const source = findHost(live.getState(), kind, id);
  if (!source) return null;
  const cards = newCardIds(source.cardIds);
  await copyCardsLive(cards, kind);
  const title = duplicateTitle(source.title);
  const at = copySpot(live.getState(), source);
  if (kind === 'globe') {
    const copy = copyGlobe(source as Globe, cards, at, title);
    live.apply((s) => ({ ...s, globes: [...s.globes, copy] }));
  } else {
    const copy = copyCube(source as Cube, cards, at, title);
    live.apply((s) => withCubes(s, [...cubesOf(s), copy]));
  }
  return title;
}

export const onDuplicateGlobeInGallery = (live: LiveState, globeId: Id) => duplicateInGallery(live, 'globe', globeId);
export const onDuplicateCubeInGallery = (live: LiveState, cubeId: Id) => duplicateInGallery(live, 'cube', cubeId);
