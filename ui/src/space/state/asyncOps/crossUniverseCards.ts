// The Index's card delete and rename. In the open universe they change the
// live state; in another universe they edit its stored bundle (after a rescue
// copy) and save it back.

import { editorWrite } from '../../../cards/meta';
import { KEY_APP_STATE, cardMetaKey } from '../../../storage/keys';
import { getUniverse, saveUniverseBundle } from '../../../storage/universes/registry';
import type { UniverseBundle, UniverseRecord } from '../../../storage/universes/types';
import { getWindowUniverseId, notifyUniverseListChanged, windowActions } from '../../../storage/universes/windowContext';
import { deleteCard } from '../ops/cards';
import type { Id } from '../types';
import type { LiveState } from './galleryCopy';
import { rescueCopyBeforeEdit } from './rescueCopy';

type Json = Record<string, unknown>;

function without(ids: unknown, cardId: Id): unknown {
  return Array.isArray(ids) ? ids.filter((id) => id !== cardId) : ids;
}

/** The stored bundle without the card: off every globe, cube and the orphan list, its record gone. */
export function bundleWithoutCard(bundle: UniverseBundle, cardId: Id): UniverseBundle {
  const localStorage = { ...bundle.localStorage };
  delete localStorage[cardMetaKey(cardId)];
  const text = localStorage[KEY_APP_STATE];
  if (typeof text === 'string') {
    const state = JSON.parse(text) as Json;
    const strip = (items: unknown): unknown =>
      Array.isArray(items)
        ? items.map((item: unknown) =>
            typeof item === 'object' && item !== null ? { ...(item as Json), cardIds: without((item as Json).cardIds, cardId) } : item,
          )
        : items;
    const next: Json = { ...state, globes: strip(state.globes), orphanCardIds: without(state.orphanCardIds, cardId) };
    if ('cubes' in state) next.cubes = strip(state.cubes);
    localStorage[KEY_APP_STATE] = JSON.stringify(next);
  }
  return { ...bundle, localStorage };
}

/** The stored bundle with the card's headline (and update time) changed. */
export function bundleWithCardHeadline(bundle: UniverseBundle, cardId: Id, headline: string, now: number): UniverseBundle {
  const key = cardMetaKey(cardId);
  const old = bundle.localStorage[key];
  const meta = old === undefined ? {} : (JSON.parse(old) as Json);
  if (typeof meta !== 'object' || meta === null || Array.isArray(meta)) throw new Error(`card record of ${cardId} is not an object`);
  return { ...bundle, localStorage: { ...bundle.localStorage, [key]: JSON.stringify({ ...meta, headline, updatedAt: now }) } };
}

async function editStoredUniverse(universeId: string, edit: (b: UniverseBundle) => UniverseBundle): Promise<void> {
  const record: UniverseRecord | undefined = await getUniverse(universeId);
  if (!record) throw new Error(`universe ${universeId} not found`);
  const bundle = edit(record.bundle);
  await rescueCopyBeforeEdit(record, '[index] pre-surgery safety copy failed (continuing):');
  await saveUniverseBundle(universeId, bundle);
  notifyUniverseListChanged();
}

export async function onDeleteCard(live: LiveState, universeId: string, cardId: Id, headline: string): Promise<void> {
  const ui = windowActions();
  if (!ui.confirm(`Delete card "${headline || 'Untitled'}"?`)) return;
  if (universeId === getWindowUniverseId()) {
    live.apply((s) => deleteCard(s, cardId));
    return;
  }
  try {
    await editStoredUniverse(universeId, (b) => bundleWithoutCard(b, cardId));
  } catch (err) {
    console.warn('[index] cross-universe card delete failed:', err);
    ui.alert('Could not delete that card — see the console for details.');
  }
}

export async function onRenameCard(universeId: string, cardId: Id, headline: string): Promise<void> {
  if (universeId === getWindowUniverseId()) {
    editorWrite(cardId, { headline });
    return;
  }
  try {
    await editStoredUniverse(universeId, (b) => bundleWithCardHeadline(b, cardId, headline, Date.now()));
  } catch (err) {
    console.warn('[index] cross-universe card rename failed:', err);
    windowActions().alert('Could not rename that card — see the console for details.');
  }
}
