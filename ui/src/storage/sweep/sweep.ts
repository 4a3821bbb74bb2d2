// The orphan sweep: drawings, photos and card records that no universe (and
// not the live state) references any more are deleted. Any doubt about what
// is referenced stops the sweep before it deletes anything.

import { flushAppStateForRead } from '../appStateWrite';
import { deleteOrphanedBlobs } from '../blobStore';
import { deleteOrphanedCardText } from '../cardTextStore';
import { kvGet, kvKeys } from '../facilities/kv';
import { KEY_APP_STATE, KEY_PENDING_ORPHANS, isCardMetaKey, parseCardMetaKey } from '../keys';
import { listUniverses } from '../universes/registry';
import type { UniverseRecord } from '../universes/types';

export interface SweepCounts {
  cardTextRemoved: number;
  svgsRemoved: number;
  scenesRemoved: number;
  photosRemoved: number;
}

export const ZERO_SWEEP: SweepCounts = { cardTextRemoved: 0, svgsRemoved: 0, scenesRemoved: 0, photosRemoved: 0 };

export interface References {
  cards: Set<string>;
  icons: Set<string>;
}

type Json = Record<string, unknown>;

function records(v: unknown): Json[] {
  return Array.isArray(v) ? v.filter((x): x is Json => typeof x === 'object' && x !== null && !Array.isArray(x)) : [];
}

function addIds(target: Set<string>, ids: unknown): void {
  if (!Array.isArray(ids)) return;
  for (const id of ids) if (typeof id === 'string' && id !== '') target.add(id);
}

/** Adds what a parsed app state references. */
export function collectAppStateRefs(state: unknown, refs: References): void {
  if (typeof state !== 'object' || state === null) return;
  const s = state as Json;
  for (const g of records(s.globes)) addIds(refs.cards, g.cardIds);
  for (const c of records(s.cubes)) addIds(refs.cards, c.cardIds);
  addIds(refs.cards, s.orphanCardIds);
  for (const i of records(s.icons)) if (typeof i.id === 'string') refs.icons.add(i.id);
  const maps = s.mindMaps;
  if (typeof maps !== 'object' || maps === null) return;
  for (const map of Object.values(maps as Json)) {
    const nodes = (map as Json | null)?.nodes;
    if (typeof nodes !== 'object' || nodes === null) continue;
    for (const node of Object.values(nodes as Json)) {
      const media = (node as Json | null)?.mediaRef;
      // A node's media may be a card or an icon photo; keep it in both stores.
      if (typeof media === 'string' && media !== '') {
        refs.cards.add(media);
        refs.icons.add(media);
      }
    }
  }
}

function collectBundleRefs(u: UniverseRecord, refs: References): void {
  const { localStorage, blobs } = u.bundle;
  for (const key of Object.keys(localStorage)) {
    const cardId = parseCardMetaKey(key);
    if (cardId !== null) refs.cards.add(cardId);
  }
  for (const id of Object.keys(blobs?.cardSvgs ?? {})) refs.cards.add(id);
  for (const id of Object.keys(blobs?.cardScenes ?? {})) refs.cards.add(id);
  for (const id of Object.keys(blobs?.iconPhotos ?? {})) refs.icons.add(id);
  const text = localStorage[KEY_APP_STATE];
  if (typeof text !== 'string') return;
  let state: unknown;
  try {
    state = JSON.parse(text);
  } catch {
    console.warn(
      `[universes] orphan sweep: app-state of universe "${u.name}" failed to parse — treating everything its bundle carries as referenced.`,
    );
    return;
  }
  collectAppStateRefs(state, refs);
}

class SweepStop extends Error {}

function stop(message: string, ...details: unknown[]): never {
  console.warn(message, ...details);
  throw new SweepStop(message);
}

function collectLiveRefs(refs: References): void {
  // When the store refused the newest app state, the stored one lacks the
  // cards made since: read the text the flush hands back instead.
  const live = flushAppStateForRead();
  if (live.kind === 'unknown') stop('[universes] orphan sweep aborted — the newest app state could not be read.');
  const appState = live.kind === 'unstored' ? live.text : kvGet(KEY_APP_STATE);
  if (appState !== null) {
    let state: unknown;
    try {
      state = JSON.parse(appState);
    } catch {
      stop('[universes] orphan sweep aborted — live lum-app-state failed to parse.');
    }
    collectAppStateRefs(state, refs);
  }
  for (const key of kvKeys()) {
    if (isCardMetaKey(key)) refs.cards.add(parseCardMetaKey(key) as string);
  }
  const queue = kvGet(KEY_PENDING_ORPHANS);
  if (queue !== null) {
    let entries: unknown;
    try {
      entries = JSON.parse(queue);
    } catch {
      stop('[universes] orphan sweep aborted — pending-orphans queue failed to parse.');
    }
    if (!Array.isArray(entries)) stop('[universes] orphan sweep aborted — pending-orphans queue is not a list.');
    for (const e of records(entries)) if (typeof e.cardId === 'string' && e.cardId !== '') refs.cards.add(e.cardId);
  }
}

/** Builds every reference of every universe and the live state, or null when the sweep must stop. */
export async function collectReferences(): Promise<References | null> {
  const refs: References = { cards: new Set(), icons: new Set() };
  let universes: UniverseRecord[];
  try {
    universes = await listUniverses();
  } catch (err) {
    console.warn('[universes] orphan sweep aborted — could not read the universe list:', err);
    return null;
  }
  for (const u of universes) {
    try {
      collectBundleRefs(u, refs);
    } catch (err) {
      console.warn(`[universes] orphan sweep aborted — unreadable bundle for universe "${u.name || u.id}":`, err);
      return null;
    }
  }
  try {
    collectLiveRefs(refs);
  } catch (err) {
    if (!(err instanceof SweepStop)) console.warn('[universes] orphan sweep aborted — could not read live localStorage:', err);
    return null;
  }
  return refs;
}

export async function sweepOrphanedContent(): Promise<SweepCounts> {
  const refs = await collectReferences();
  if (!refs) return { ...ZERO_SWEEP };
  const blobs = await deleteOrphanedBlobs(refs.cards, refs.icons);
  const cardTextRemoved = await deleteOrphanedCardText(refs.cards);
  const counts: SweepCounts = {
    cardTextRemoved,
    svgsRemoved: blobs.svgsRemoved,
    scenesRemoved: blobs.scenesRemoved,
    photosRemoved: blobs.photosRemoved,
  };
  console.info(
    `[universes] orphan sweep: removed ${counts.cardTextRemoved} card-text, ${counts.svgsRemoved} svgs, ${counts.scenesRemoved} scenes, ${counts.photosRemoved} photos.`,
  );
  return counts;
}
