import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { createAppStateStore } from './store';
import {
  adoptOrphansFromOtherWindow,
  adoptPendingOrphans,
  installOrphanIntake,
  type OrphanIntakeDeps,
} from './orphans';
import type { AppState } from './types';

const QUEUE = 'lum-pending-orphans';

function state(over: Partial<AppState> = {}): AppState {
  return {
    globes: [{ id: 'g', title: 'G', x: 0.5, y: 0.5, ringColor: '#fff', cardIds: ['a', 'onGlobe'] }],
    icons: [],
    signs: [],
    spacePorts: [],
    templates: [],
    cubes: [{ id: 'k', title: 'K', x: 0, y: 0, cardIds: ['fromCube'], moonOfGlobeId: null, moonAngle0: 0, orbitPathId: null }],
    orphanCardIds: ['t'],
    focusedGlobeId: null,
    openedCardId: null,
    ...over,
  };
}

function setup(initial = state()) {
  const store = createAppStateStore(initial);
  const reloaded: string[] = [];
  const dropped: string[] = [];
  const deps: OrphanIntakeDeps = {
    store,
    universeId: () => 'u1',
    refreshCardText: async (id) => {
      reloaded.push(`text:${id}`);
      return true;
    },
    refreshCardBlobs: async (id) => {
      reloaded.push(`blobs:${id}`);
      return true;
    },
    invalidateSummary: (id) => dropped.push(id),
  };
  return { store, deps, reloaded, dropped };
}

beforeEach(() => localStorage.clear());
afterEach(() => vi.restoreAllMocks());

describe('adoptPendingOrphans', () => {
  it('moves this universe’s drafted cards into the tray and leaves the rest queued', async () => {
    const { store, deps, reloaded, dropped } = setup();
    const others = [{ universeId: 'u2', cardId: 'elsewhere' }, { universeId: 'u1', cardId: 7 }];
    localStorage.setItem(
      QUEUE,
      JSON.stringify([{ universeId: 'u1', cardId: 'fromCube' }, { universeId: 'u1', cardId: 'new' }, { universeId: 'u1', cardId: 't' }, ...others]),
    );

    expect(await adoptPendingOrphans(deps)).toEqual(['fromCube', 'new', 't']);
    const s = store.getState();
    expect(s.cubes?.[0].cardIds).toEqual([]);
    expect(s.globes[0].cardIds).toEqual(['a', 'onGlobe']);
    expect(s.orphanCardIds).toEqual(['t', 'fromCube', 'new']);
    expect(JSON.parse(localStorage.getItem(QUEUE) as string)).toEqual(others);
    expect(reloaded).toContain('text:new');
    expect(reloaded).toContain('blobs:new');
    expect(dropped.sort()).toEqual(['fromCube', 'new', 't']);
  });

  it('removes the queue once nothing is left in it', async () => {
    const { store, deps } = setup();
    localStorage.setItem(QUEUE, JSON.stringify([{ universeId: 'u1', cardId: 'onGlobe' }]));
    await adoptPendingOrphans(deps);
    expect(localStorage.getItem(QUEUE)).toBeNull();
    expect(store.getState().globes[0].cardIds).toEqual(['a']);
    expect(store.getState().orphanCardIds).toEqual(['t', 'onGlobe']);
  });

  it.each([
    ['missing', null],
    ['unparsable', '[{'],
    ['not a list', '{"universeId":"u1","cardId":"x"}'],
    ['empty', '[]'],
    ['only other universes', '[{"universeId":"u2","cardId":"x"}]'],
  ])('does nothing when the queue is %s', async (_what, text) => {
    const { store, deps, reloaded } = setup();
    if (text !== null) localStorage.setItem(QUEUE, text);
    const before = store.getState();
    expect(await adoptPendingOrphans(deps)).toEqual([]);
    expect(store.getState()).toBe(before);
    expect(localStorage.getItem(QUEUE)).toBe(text);
    expect(reloaded).toEqual([]);
  });
});

describe('adoptOrphansFromOtherWindow', () => {
  it('appends unknown tray cards only, and never moves a card placed here', async () => {
    const { store, deps, reloaded } = setup();
    const theirs = JSON.stringify({ ...state(), orphanCardIds: ['t', 'onGlobe', 'fresh', 'fresh', ''] });
    expect(await adoptOrphansFromOtherWindow(deps, theirs)).toEqual(['fresh']);
    expect(store.getState().orphanCardIds).toEqual(['t', 'fresh']);
    expect(store.getState().globes[0].cardIds).toEqual(['a', 'onGlobe']);
    expect(reloaded.sort()).toEqual(['blobs:fresh', 'text:fresh']);
  });

  it.each([null, 'not json', '{"globes":[]}', '{"orphanCardIds":"x"}'])('ignores %j', async (value) => {
    const { store, deps } = setup();
    const before = store.getState();
    expect(await adoptOrphansFromOtherWindow(deps, value)).toEqual([]);
    expect(store.getState()).toBe(before);
  });
});

describe('installOrphanIntake', () => {
  it('answers every trigger and refreshes the tray when the window comes back', async () => {
    const { store, deps, reloaded, dropped } = setup();
    const channel = Object.assign(new EventTarget(), { close: vi.fn() }) as unknown as BroadcastChannel;
    const queue = (cardId: string) => localStorage.setItem(QUEUE, JSON.stringify([{ universeId: 'u1', cardId }]));

    queue('atStart');
    const uninstall = installOrphanIntake(deps, { openChannel: () => channel });
    await vi.waitFor(() => expect(store.getState().orphanCardIds).toContain('atStart'));

    queue('byStorage');
    window.dispatchEvent(new StorageEvent('storage', { key: QUEUE, storageArea: localStorage }));
    await vi.waitFor(() => expect(store.getState().orphanCardIds).toContain('byStorage'));

    queue('byChannel');
    channel.dispatchEvent(new MessageEvent('message', { data: { type: 'draft-card-added', cardId: 'byChannel', universeId: 'u1' } }));
    await vi.waitFor(() => expect(store.getState().orphanCardIds).toContain('byChannel'));

    window.dispatchEvent(
      new StorageEvent('storage', {
        key: 'lum-app-state',
        newValue: JSON.stringify({ orphanCardIds: ['byOtherMain'] }),
        storageArea: localStorage,
      }),
    );
    await vi.waitFor(() => expect(store.getState().orphanCardIds).toContain('byOtherMain'));

    reloaded.length = 0;
    dropped.length = 0;
    queue('byFocus');
    window.dispatchEvent(new Event('focus'));
    await vi.waitFor(() => expect(dropped).toContain('t'));
    expect(store.getState().orphanCardIds).toEqual(['t', 'atStart', 'byStorage', 'byChannel', 'byOtherMain', 'byFocus']);
    expect(new Set(dropped)).toEqual(new Set(store.getState().orphanCardIds));

    uninstall();
    expect(channel.close).toHaveBeenCalled();
  });

  // Each trigger starts reloading the card before its first await, so whether
  // it reached the intake shows at once, with no waiting that could pass idle.
  type Fire = (channel: BroadcastChannel, cardId: string) => void;
  const triggers: Array<[string, Fire]> = [
    ['focus', () => window.dispatchEvent(new Event('focus'))],
    ['a visibility change', () => document.dispatchEvent(new Event('visibilitychange'))],
    ['a queue change in another window', () => window.dispatchEvent(new StorageEvent('storage', { key: QUEUE, storageArea: localStorage }))],
    [
      'another main window’s tray',
      (_channel, cardId) =>
        window.dispatchEvent(
          new StorageEvent('storage', { key: 'lum-app-state', newValue: JSON.stringify({ orphanCardIds: [cardId] }), storageArea: localStorage }),
        ),
    ],
    [
      'a draft announced on the cards channel',
      (channel, cardId) => channel.dispatchEvent(new MessageEvent('message', { data: { type: 'draft-card-added', cardId, universeId: 'u1' } })),
    ],
  ];

  it.each(triggers)('%s reaches the intake while it is installed and not after', (_label, fire) => {
    const { deps, reloaded } = setup();
    const channel = Object.assign(new EventTarget(), { close: vi.fn() }) as unknown as BroadcastChannel;
    const queue = (cardId: string) => localStorage.setItem(QUEUE, JSON.stringify([{ universeId: 'u1', cardId }]));
    const uninstall = installOrphanIntake(deps, { openChannel: () => channel });

    queue('while-installed');
    fire(channel, 'while-installed');
    expect(reloaded).toContain('text:while-installed');

    uninstall();
    queue('after-uninstall');
    fire(channel, 'after-uninstall');
    expect(reloaded).not.toContain('text:after-uninstall');
    expect(localStorage.getItem(QUEUE)).toContain('after-uninstall');
  });
});
