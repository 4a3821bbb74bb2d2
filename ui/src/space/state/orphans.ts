// Taking cards from other windows into the staging tray: cards a drafting
// window queued for this universe, orphans another main window stored, and
// fresh copies of orphan cards whenever this window comes back to the front.

import { kvGet, onKvChange } from '../../storage/facilities/kv';
import { CHANNEL_CARDS, KEY_ACTIVE_UNIVERSE_ID, KEY_APP_STATE, KEY_PENDING_ORPHANS } from '../../storage/keys';
import {
  cardIdOf,
  readPendingOrphanQueue,
  writePendingOrphanQueue,
} from '../../storage/cardTextStore/pendingOrphans';
import { refreshCardBlobs } from '../../storage/blobStore';
import { cardTextStore, refreshCardText } from '../../storage/cardTextStore';
import { invalidateSummary } from '../../cards/meta/summary';
import type { AppState, Id } from './types';

export interface OrphanStateStore {
  getState(): AppState;
  apply(op: (s: AppState) => AppState): void;
}

export interface OrphanIntakeDeps {
  store: OrphanStateStore;
  /** The universe this window shows; queue entries of others stay queued. */
  universeId(): string | null;
  refreshCardText(cardId: Id): Promise<boolean>;
  refreshCardBlobs(cardId: Id): Promise<boolean>;
  invalidateSummary(cardId: Id): void;
  /** Stores this window's unsaved card text, so a reload cannot drop it. */
  flushCardText?: () => Promise<void>;
  /** Card text still waiting to be stored here. */
  hasUnsavedCardText?: () => boolean;
}

export function defaultOrphanDeps(store: OrphanStateStore, universeId?: () => string | null): OrphanIntakeDeps {
  return {
    store,
    universeId: universeId ?? (() => kvGet(KEY_ACTIVE_UNIVERSE_ID) || null),
    refreshCardText,
    refreshCardBlobs,
    invalidateSummary,
    flushCardText: () => cardTextStore.flush(),
    hasUnsavedCardText: () => cardTextStore.hasPendingWrites(),
  };
}

/** Splits queue entries into this universe's card ids and everything else. */
export function takeQueuedCards(entries: readonly unknown[], universeId: string): { taken: Id[]; remaining: unknown[] } {
  const taken: Id[] = [];
  const remaining: unknown[] = [];
  for (const entry of entries) {
    const cardId = cardIdOf(entry);
    const mine = cardId !== null && (entry as { universeId?: unknown }).universeId === universeId;
    if (mine) {
      if (!taken.includes(cardId)) taken.push(cardId);
    } else remaining.push(entry);
  }
  return { taken, remaining };
}

/** Takes `ids` off every globe and cube and appends those not yet in the tray. */
export function withCardsInTray(state: AppState, ids: readonly Id[]): AppState {
  if (ids.length === 0) return state;
  const moving = new Set(ids);
  let changed = false;
  const strip = <T extends { cardIds: Id[] }>(items: T[]): T[] => {
    let any = false;
    const next = items.map((item) => {
      if (!item.cardIds.some((id) => moving.has(id))) return item;
      any = true;
      return { ...item, cardIds: item.cardIds.filter((id) => !moving.has(id)) };
    });
    if (!any) return items;
    changed = true;
    return next;
  };
  const globes = strip(state.globes);
  const cubes = state.cubes ? strip(state.cubes) : state.cubes;
  const added = ids.filter((id, i) => !state.orphanCardIds.includes(id) && ids.indexOf(id) === i);
  if (added.length > 0) changed = true;
  if (!changed) return state;
  return {
    ...state,
    globes,
    ...(cubes ? { cubes } : {}),
    orphanCardIds: added.length > 0 ? [...state.orphanCardIds, ...added] : state.orphanCardIds,
  };
}

async function reload(deps: OrphanIntakeDeps, ids: readonly Id[]): Promise<void> {
  await Promise.all(
    ids.map(async (id) => {
      await Promise.all([deps.refreshCardText(id), deps.refreshCardBlobs(id)]);
      deps.invalidateSummary(id);
    }),
  );
}

/**
 * Moves this universe's drafted cards from the pending queue into the tray.
 * The queue is rewritten before anything is awaited, so overlapping calls
 * never take a card twice. Returns the ids taken.
 */
export async function adoptPendingOrphans(deps: OrphanIntakeDeps): Promise<Id[]> {
  const entries = readPendingOrphanQueue();
  if (!entries || entries.length === 0) return [];
  const universeId = deps.universeId();
  if (!universeId) return [];
  const { taken, remaining } = takeQueuedCards(entries, universeId);
  if (taken.length === 0) return [];
  try {
    writePendingOrphanQueue(remaining);
  } catch {
    /* the cards are taken now; a stale queue only repeats a harmless adoption */
  }
  await reload(deps, taken);
  deps.store.apply((s) => withCardsInTray(s, taken));
  return taken;
}

/**
 * Another window stored an app state whose tray holds cards unknown here:
 * take them in. Cards this window has placed on a globe or cube stay where
 * they are, so a card never sits in two places.
 */
export async function adoptOrphansFromOtherWindow(deps: OrphanIntakeDeps, newValue: string | null): Promise<Id[]> {
  if (newValue === null) return [];
  let theirs: unknown;
  try {
    theirs = (JSON.parse(newValue) as { orphanCardIds?: unknown } | null)?.orphanCardIds;
  } catch {
    return [];
  }
  if (!Array.isArray(theirs)) return [];
  const candidates = theirs.filter((id): id is Id => typeof id === 'string' && id !== '');
  const fresh = unknownHere(deps.store.getState(), candidates);
  if (fresh.length === 0) return [];
  await reload(deps, fresh);
  deps.store.apply((s) => {
    const add = unknownHere(s, fresh);
    return add.length > 0 ? { ...s, orphanCardIds: [...s.orphanCardIds, ...add] } : s;
  });
  return fresh;
}

/** Ids that are neither in the tray nor on any globe or cube of `state`, once each. */
function unknownHere(state: AppState, ids: readonly Id[]): Id[] {
  const known = new Set<Id>(state.orphanCardIds);
  for (const holder of [...state.globes, ...(state.cubes ?? [])]) for (const id of holder.cardIds) known.add(id);
  return [...new Set(ids.filter((id) => !known.has(id)))];
}

/**
 * Reloads every orphan card's record and blobs; dropping summaries redraws the
 * tray. This window's own unsaved card text is stored first: a reload would
 * otherwise replace it with the older stored copy. When that save fails, or
 * an edit lands meanwhile, the records are left as they are this time.
 */
export async function refreshOrphans(deps: OrphanIntakeDeps): Promise<void> {
  const ids = deps.store.getState().orphanCardIds;
  if (ids.length === 0) return;
  let textSafe = true;
  if (deps.flushCardText) {
    try {
      await deps.flushCardText();
    } catch {
      textSafe = false;
    }
  }
  await Promise.all(
    ids.map(async (id) => {
      const reloadText = textSafe && !(deps.hasUnsavedCardText?.() ?? false);
      await Promise.all([reloadText ? deps.refreshCardText(id) : Promise.resolve(false), deps.refreshCardBlobs(id)]);
      deps.invalidateSummary(id);
    }),
  );
}

export interface IntakeEnvironment {
  win?: Window;
  doc?: Document;
  /** Opens the cards channel; null when channels are unavailable. */
  openChannel?: () => BroadcastChannel | null;
}

function defaultChannel(): BroadcastChannel | null {
  try {
    return typeof BroadcastChannel === 'function' ? new BroadcastChannel(CHANNEL_CARDS) : null;
  } catch {
    return null;
  }
}

/**
 * Wires every trigger: start, queue changes in other windows, other windows'
 * app state, focus, visibility and "draft-card-added" on the cards channel.
 * Returns the function that removes them.
 */
export function installOrphanIntake(deps: OrphanIntakeDeps, env: IntakeEnvironment = {}): () => void {
  const win = env.win ?? window;
  const doc = env.doc ?? document;
  const run = (what: string, job: () => Promise<unknown>): void => {
    job().catch((err: unknown) => console.warn(`[orphans] ${what} failed:`, err));
  };
  const adopt = (): void => run('adopting pending orphans', () => adoptPendingOrphans(deps));
  const comeBack = (visible: boolean): void => {
    run('returning to the window', async () => {
      await adoptPendingOrphans(deps);
      if (visible) await refreshOrphans(deps);
    });
  };

  const stopKv = onKvChange((key, value) => {
    if (key === KEY_PENDING_ORPHANS) adopt();
    else if (key === KEY_APP_STATE) run('taking orphans of another window', () => adoptOrphansFromOtherWindow(deps, value));
  });
  const onFocus = (): void => comeBack(true);
  const onVisibility = (): void => comeBack(doc.visibilityState === 'visible');
  win.addEventListener('focus', onFocus);
  doc.addEventListener('visibilitychange', onVisibility);

  const channel = (env.openChannel ?? defaultChannel)();
  const onMessage = (e: MessageEvent): void => {
    if ((e.data as { type?: unknown } | null)?.type === 'draft-card-added') adopt();
  };
  channel?.addEventListener('message', onMessage);

  adopt();

  return () => {
    stopKv();
    win.removeEventListener('focus', onFocus);
    doc.removeEventListener('visibilitychange', onVisibility);
    channel?.removeEventListener('message', onMessage);
    channel?.close();
  };
}
