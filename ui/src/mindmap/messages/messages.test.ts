import { beforeEach, describe, expect, it, vi } from 'vitest';
import { appState, cube, globe } from '../../space/state/ops/fixtures';
import { newMindMap } from '../../space/state/ops/mindMaps';
import { resetIdCounters } from '../../space/state/ids';
import type { AppState, MindMap } from '../../space/state/types';
import { KEY_MM_INBOX, KEY_MM_OUTBOX } from '../../storage/keys';
import { treeToMindMap } from './convert';
import { handleMindMapMessage } from './handle';
import { startMindMapMessages, type ChannelLike } from './transport';

beforeEach(() => resetIdCounters());

const deps = { now: () => 42, warn: vi.fn() };

const tree = {
  rootId: 'core',
  nodes: {
    core: { id: 'core', label: 'Plan', parent: null, slotId: null, level: 0, children: { 'a:x': 'n_1' }, coreMode: 'text', coreW: 300 },
    n_1: { id: 'n_1', label: 'Step', parent: 'core', slotId: 'a:x', level: 1, children: {}, globeId: 'g1', mediaRef: undefined },
    n_2: { id: 'n_2', label: 'Lost', level: 2 },
  },
};

describe('converting a board tree', () => {
  it('keeps the record fields and drops what only the board uses', () => {
    expect(treeToMindMap('globe:g', tree, ' Plans ')).toEqual({
      id: 'globe:g',
      rootId: 'core',
      title: 'Plans',
      nodes: {
        core: { id: 'core', parentId: null, level: 0, label: 'Plan', slot: null, coreMode: 'text' },
        n_1: { id: 'n_1', parentId: 'core', level: 1, label: 'Step', slot: 'a:x', globeId: 'g1' },
        n_2: { id: 'n_2', parentId: null, level: 2, label: 'Lost', slot: null },
      },
    });
  });

  it('keeps optional fields only in their safe shapes', () => {
    const hostile = {
      rootId: 'core',
      nodes: {
        core: { id: 'core', label: 'C', coreMode: 'javascript', coreImage: 'https://example.com/x.png', globeId: { evil: 1 } },
        a: { id: 'a', parent: 'core', slotId: 'R1_+X', level: 1, label: 'A', coreMode: '3d', coreImage: 'data:image/png;base64,iVBORw0K', mediaRef: 7 },
        b: { id: 'b', parent: 'core', slotId: 'R1_-X', level: 1, label: 'B', coreImage: 'data:image/svg+xml;base64,PHN2Zz4=' },
      },
    };
    const nodes = treeToMindMap('k', hostile, '').nodes;
    expect(nodes.core).toEqual({ id: 'core', parentId: null, level: 0, label: 'C', slot: null });
    expect(nodes.a).toMatchObject({ coreMode: '3d', coreImage: 'data:image/png;base64,iVBORw0K' });
    expect(nodes.a).not.toHaveProperty('mediaRef');
    expect(nodes.b).not.toHaveProperty('coreImage');
  });

  it('reads only own keys: inherited fields and prototype ids do not leak in', () => {
    const inherited = Object.create({ label: 'inherited', coreMode: 'text' }) as Record<string, unknown>;
    inherited.id = 'core';
    const map = treeToMindMap('k', { rootId: 'core', nodes: { core: inherited, p: { id: '__proto__', parent: 'core', label: 'P' } } }, '');
    expect(map.nodes.core).toEqual({ id: 'core', parentId: null, level: 0, label: '', slot: null });
    expect(Object.hasOwn(map.nodes, '__proto__')).toBe(true);
    expect(Object.getPrototypeOf(map.nodes)).toBe(Object.prototype);
  });

  it('refuses a tree whose root is missing', () => {
    expect(() => treeToMindMap('k', { rootId: 'gone', nodes: { a: { id: 'a' } } }, '')).toThrow();
  });

  it.each(['Mind Map', 'MIND MAP', '  mind map ', '', '   ', undefined])('title %j is not stored', (title) => {
    expect(treeToMindMap('k', tree, title)).not.toHaveProperty('title');
  });
});

describe('handling board messages', () => {
  it('stores an update under its key (or "root") and answers map-saved', () => {
    const base = appState();
    const named = handleMindMapMessage(base, { type: 'mindmap-updated', mapId: 'map:a', tree, title: 'Mind Map' }, deps);
    expect(named.state.mindMaps?.['map:a']).toEqual(treeToMindMap('map:a', tree, undefined));
    expect(named.replies).toEqual([{ type: 'map-saved', mapId: 'map:a', ok: true, ts: 42 }]);
    const unnamed = handleMindMapMessage(base, { type: 'mindmap-updated', mapId: '', tree }, deps);
    expect(Object.keys(unnamed.state.mindMaps ?? {})).toEqual(['root']);
  });

  it('keeps the old map on an unusable tree, logs, and still answers', () => {
    const old: MindMap = newMindMap('map:a');
    const base = appState({ mindMaps: { 'map:a': old } });
    const warn = vi.fn();
    const result = handleMindMapMessage(base, { type: 'mindmap-updated', mapId: 'map:a', tree: { nodes: 5 } }, { ...deps, warn });
    expect(result.state).toBe(base);
    expect(result.replies).toEqual([{ type: 'map-saved', mapId: 'map:a', ok: false, ts: 42 }]);
    expect(warn).toHaveBeenCalledWith('[mindmap] failed to ingest map update:', expect.any(Error));
  });

  it('ignores an update without a tree', () => {
    const base = appState();
    expect(handleMindMapMessage(base, { type: 'mindmap-updated', mapId: 'map:a' }, deps)).toEqual({ state: base, replies: [] });
  });

  it('focus-globe leaves the cube and focuses an existing globe only', () => {
    const base = appState({ globes: [globe('g')], cubes: [cube('k')], focusedCubeId: 'k' });
    expect(handleMindMapMessage(base, { type: 'focus-globe', globeId: 'g' }, deps).state).toMatchObject({
      focusedGlobeId: 'g',
      focusedCubeId: null,
    });
    expect(handleMindMapMessage(base, { type: 'focus-globe', globeId: 'nope' }, deps).state).toBe(base);
  });

  it('create-globe-for-node links the node and answers globe-created', () => {
    const base = appState({ mindMaps: { 'map:a': treeToMindMap('map:a', tree, '') }, focusedCubeId: 'k', cubes: [cube('k')] });
    const { state, replies } = handleMindMapMessage(
      base,
      { type: 'create-globe-for-node', title: ' Topic ', mapId: 'map:a', nodeId: 'n_2' },
      deps,
    );
    const made = state.globes[0];
    expect(made.title).toBe('Topic');
    expect(state).toMatchObject({ focusedGlobeId: made.id, focusedCubeId: null });
    expect(state.mindMaps?.['map:a'].nodes.n_2.globeId).toBe(made.id);
    expect(replies).toEqual([{ type: 'globe-created', mapId: 'map:a', nodeId: 'n_2', globeId: made.id, ts: 42 }]);
  });

  it('create-globe-for-node without a node id makes and focuses the globe but answers nothing', () => {
    const { state, replies } = handleMindMapMessage(appState(), { type: 'create-globe-for-node', title: 'T', mapId: 'map:a' }, deps);
    expect(state.globes).toHaveLength(1);
    expect(state.focusedGlobeId).toBe(state.globes[0].id);
    expect(replies).toEqual([]);
  });
});

class FakeChannel implements ChannelLike {
  posted: unknown[] = [];
  private listeners = new Set<(e: MessageEvent) => void>();
  postMessage(data: unknown): void {
    this.posted.push(data);
  }
  addEventListener(_type: 'message', listener: (e: MessageEvent) => void): void {
    this.listeners.add(listener);
  }
  removeEventListener(_type: 'message', listener: (e: MessageEvent) => void): void {
    this.listeners.delete(listener);
  }
  close(): void {}
  deliver(data: unknown): void {
    for (const l of this.listeners) l({ data } as MessageEvent);
  }
}

function harness(options: { channel?: FakeChannel | null; now?: () => number } = {}) {
  let state: AppState = appState();
  const sets: AppState[] = [];
  const writes: [string, string][] = [];
  let storeListener: (key: string | null, value: string | null) => void = () => {};
  const channel = options.channel === undefined ? new FakeChannel() : options.channel;
  const stop = startMindMapMessages({
    getState: () => state,
    setState: (next) => {
      sets.push(next);
      state = next;
    },
    now: options.now ?? (() => 7),
    warn: () => {},
    openChannel: () => channel,
    onStoreChange: (listener) => {
      storeListener = listener;
      return () => {
        storeListener = () => {};
      };
    },
    write: (key, value) => void writes.push([key, value]),
  });
  return { channel, sets, writes, stop, store: (key: string, value: string | null) => storeListener(key, value), state: () => state };
}

describe('message transport', () => {
  const update = { type: 'mindmap-updated', mapId: 'map:a', title: 'Plan', tree, ts: 1_700_000_000_000_001 };

  it.each([
    ['key first', (h: ReturnType<typeof harness>) => [h.store(KEY_MM_OUTBOX, JSON.stringify(update)), h.channel?.deliver(update)]],
    ['channel first', (h: ReturnType<typeof harness>) => [h.channel?.deliver(update), h.store(KEY_MM_OUTBOX, JSON.stringify(update))]],
  ])('the same message through the key and the channel is handled and answered once (%s)', (_n, deliverTwice) => {
    const h = harness();
    deliverTwice(h);
    expect(h.sets).toHaveLength(1);
    const reply = { type: 'map-saved', mapId: 'map:a', ok: true, ts: 7 };
    expect(h.writes).toEqual([[KEY_MM_INBOX, JSON.stringify(reply)]]);
    expect(h.channel?.posted).toEqual([reply]);
  });

  it('ignores other keys, unparsable values, foreign message types and removed keys', () => {
    const h = harness();
    h.store('lum-app-state', JSON.stringify(update));
    h.store(KEY_MM_OUTBOX, '{not json');
    h.store(KEY_MM_OUTBOX, null);
    h.channel?.deliver({ type: 'draft-card-added', ts: 5 });
    h.channel?.deliver('nonsense');
    expect(h.sets).toEqual([]);
    expect(h.writes).toEqual([]);
  });

  it('works through the key alone when there is no channel, with reply stamps that never repeat', () => {
    const h = harness({ channel: null, now: () => 7 });
    h.store(KEY_MM_OUTBOX, JSON.stringify({ ...update, ts: 1 }));
    h.store(KEY_MM_OUTBOX, JSON.stringify({ ...update, ts: 2 }));
    expect(h.writes.map(([, v]) => (JSON.parse(v) as { ts: number }).ts)).toEqual([7, 8]);
  });

  it('drops messages stamped for another universe and stamps its replies with its own', () => {
    let state: AppState = appState();
    const sent: unknown[] = [];
    const stop = startMindMapMessages({
      getState: () => state,
      setState: (next) => void (state = next),
      now: () => 9,
      universeId: () => 'aaaaaaaaaaaaaaaa',
      openChannel: () => null,
      onStoreChange: (listener) => {
        listener(KEY_MM_OUTBOX, JSON.stringify({ ...update, ts: 1, universeId: 'bbbbbbbbbbbbbbbb' }));
        listener(KEY_MM_OUTBOX, JSON.stringify({ ...update, ts: 2, mapId: 'map:old' }));
        listener(KEY_MM_OUTBOX, JSON.stringify({ ...update, ts: 3, mapId: 'map:mine', universeId: 'aaaaaaaaaaaaaaaa' }));
        return () => {};
      },
      write: (_key, value) => void sent.push(JSON.parse(value)),
    });
    stop();
    expect(Object.keys(state.mindMaps ?? {})).toEqual(['map:old', 'map:mine']);
    expect(sent).toEqual([
      { type: 'map-saved', mapId: 'map:old', ok: true, ts: 9, universeId: 'aaaaaaaaaaaaaaaa' },
      { type: 'map-saved', mapId: 'map:mine', ok: true, ts: 10, universeId: 'aaaaaaaaaaaaaaaa' },
    ]);
  });

  it('stops listening', () => {
    const h = harness();
    h.stop();
    h.channel?.deliver(update);
    h.store(KEY_MM_OUTBOX, JSON.stringify(update));
    expect(h.sets).toEqual([]);
  });
});
