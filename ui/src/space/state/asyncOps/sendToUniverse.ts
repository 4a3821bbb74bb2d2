// Sending a copy of a globe or cube into another universe's stored bundle.
// The source stays where it is; the target gets new card ids, and the copy
// lands at (0.55, 0.55) under its own title.

import { get as getCardMeta } from '../../../cards/meta';
import { getCardScene, getCardSvg } from '../../../storage/blobStore';
import { readLegacyCardMeta } from '../../../storage/cardTextStore';
import { KEY_APP_STATE, cardMetaKey } from '../../../storage/keys';
import { fullSaveFirst } from '../../../storage/universes/fullSave';
import { getUniverse, saveUniverseBundle } from '../../../storage/universes/registry';
import type { UniverseBundle } from '../../../storage/universes/types';
import { getWindowUniverseId, notifyUniverseListChanged } from '../../../storage/universes/windowContext';
import { emptyAppState } from '../appState';
import type { Cube, Globe, Id } from '../types';
import { copyCube, copyGlobe, findHost, hasAnyField, newCardIds, type HostKind, type LiveState } from './galleryCopy';
import { rescueCopyBeforeEdit } from './rescueCopy';

type Json = Record<string, unknown>;

const SENT_AT = { x: 0.55, y: 0.55 };

/** A stored app state to edit; missing or unparsable reads as an empty record. */
export function storedAppState(text: string | undefined): Json {
  const empty = (): Json => ({ ...emptyAppState() });
  if (typeof text !== 'string') return empty();
  try {
    const v: unknown = JSON.parse(text);
    return typeof v === 'object' && v !== null && !Array.isArray(v) ? (v as Json) : empty();
  } catch {
    return empty();
  }
}

function failureLog(kind: HostKind): string {
  return kind === 'globe' ? '[universes] send-to-universe failed:' : '[universes] send-cube-to-universe failed:';
}

/** Returns the target universe's name, or null when nothing was sent. */
export async function sendToUniverse(live: LiveState, kind: HostKind, id: Id, targetId: string): Promise<string | null> {
  try {
    if (targetId === getWindowUniverseId()) throw new Error('the target is the universe that is open');
    if (!(await fullSaveFirst('nothing was sent'))) return null;
    const target = await getUniverse(targetId);
    if (!target) return null;
    const source = findHost(live.getState(), kind, id);
    if (!source) return null;
    const cards = newCardIds(source.cardIds);

    const localStorage = { ...target.bundle.localStorage };
    const cardSvgs = { ...(target.bundle.blobs?.cardSvgs ?? {}) };
    const cardScenes = { ...(target.bundle.blobs?.cardScenes ?? {}) };
    for (const [oldId, newId] of cards) {
      const meta = getCardMeta(oldId);
      const metaText = hasAnyField(meta) ? JSON.stringify(meta) : readLegacyCardMeta(oldId);
      if (metaText !== null) localStorage[cardMetaKey(newId)] = metaText;
      const svg = getCardSvg(oldId);
      if (svg !== undefined) cardSvgs[newId] = svg;
      const scene = getCardScene(oldId);
      if (scene !== undefined) cardScenes[newId] = scene;
    }

    const state = storedAppState(localStorage[KEY_APP_STATE]);
    if (kind === 'globe') {
      const globes = Array.isArray(state.globes) ? state.globes : [];
      state.globes = [...globes, copyGlobe(source as Globe, cards, SENT_AT, source.title)];
    } else {
      const cubes = Array.isArray(state.cubes) ? state.cubes : [];
      state.cubes = [...cubes, copyCube(source as Cube, cards, SENT_AT, source.title)];
    }
    localStorage[KEY_APP_STATE] = JSON.stringify(state);

    await rescueCopyBeforeEdit(target, '[universes] pre-send safety copy failed (continuing):');
    const bundle: UniverseBundle = {
      localStorage,
      blobs: { cardSvgs, cardScenes, iconPhotos: { ...(target.bundle.blobs?.iconPhotos ?? {}) } },
    };
    await saveUniverseBundle(targetId, bundle);
    notifyUniverseListChanged();
    return target.name;
  } catch (err) {
    console.warn(failureLog(kind), err);
    return null;
  }
}

export const onSendGlobeToUniverse = (live: LiveState, globeId: Id, targetId: string) =>
  sendToUniverse(live, 'globe', globeId, targetId);
export const onSendCubeToUniverse = (live: LiveState, cubeId: Id, targetId: string) =>
  sendToUniverse(live, 'cube', cubeId, targetId);
