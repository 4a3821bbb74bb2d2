import { describe, expect, it } from 'vitest';
import { appState } from '../../space/state/ops/fixtures';
import type { AppState } from '../../space/state/types';
import { KEY_MM_INBOX, KEY_MM_OUTBOX } from '../../storage/keys';
import { startMindMapMessages } from '../messages/transport';
import { badgeText, ageText, type SaveState } from './badge';
import { createBoardLink } from './link';
import { addChild, blankTree } from './tree';

/** A board and (optionally) a main window joined by one fake key-value store, with a manual clock. */
function pair(options: { mainUniverse?: string | null; boardUniverse?: string | null; withMain?: boolean } = {}) {
  let now = 1_000_000;
  const timers: { at: number; fn: () => void; id: number }[] = [];
  let nextId = 1;
  const listeners = new Set<(key: string | null, value: string | null) => void>();
  const writes: [string, string][] = [];
  const store = {
    write(from: unknown, key: string, value: string) {
      writes.push([key, value]);
      for (const l of listeners) if ((l as { owner?: unknown }).owner !== from) l(key, value);
    },
    subscribe(owner: unknown, l: (key: string | null, value: string | null) => void) {
      (l as { owner?: unknown }).owner = owner;
      listeners.add(l);
      return () => void listeners.delete(l);
    },
  };
  let state: AppState = appState();
  const main = {};
  if (options.withMain !== false) {
    startMindMapMessages({
      getState: () => state,
      setState: (s) => void (state = s),
      now: () => now,
      universeId: () => options.mainUniverse ?? null,
      openChannel: () => null,
      onStoreChange: (l) => store.subscribe(main, l),
      write: (k, v) => store.write(main, k, v),
      warn: () => {},
    });
  }
  const states: SaveState[] = [];
  const created: [string, string][] = [];
  const board = {};
  const link = createBoardLink({
    mapKey: 'map:a',
    universeId: options.boardUniverse ?? null,
    now: () => now,
    write: (k, v) => store.write(board, k, v),
    openChannel: () => null,
    onStoreChange: (l) => store.subscribe(board, l),
    setTimer: (fn, ms) => {
      const id = nextId++;
      timers.push({ at: now + ms, fn, id });
      return id;
    },
    clearTimer: (id) => {
      const i = timers.findIndex((t) => t.id === id);
      if (i >= 0) timers.splice(i, 1);
    },
    onSaveState: (s) => void states.push(s),
    onGlobeCreated: (n, g) => void created.push([n, g]),
    warn: () => {},
  });
  const advance = (ms: number) => {
    now += ms;
    for (;;) {
      const due = timers.filter((t) => t.at <= now).sort((a, b) => a.at - b.at)[0];
      if (!due) break;
      timers.splice(timers.indexOf(due), 1);
      due.fn();
    }
  };
  const outbox = () => writes.filter(([k]) => k === KEY_MM_OUTBOX).map(([, v]) => JSON.parse(v) as Record<string, unknown>);
  return { link, states, created, advance, outbox, state: () => state, store, main };
}

const tree = addChild(blankTree(), 'core', 'R1_+X', 'Topic', 'n_1');

describe('board and main window', () => {
  it('a saved edit reaches the main window and the badge says saved', () => {
    const p = pair({ mainUniverse: 'u1', boardUniverse: 'u1' });
    p.link.save(tree, 'Mind Map');
    expect(p.state().mindMaps?.['map:a'].nodes.n_1.label).toBe('Topic');
    expect(p.states.map((s) => s.kind)).toEqual(['saving', 'saved']);
    expect(p.outbox()[0]).toMatchObject({ type: 'mindmap-updated', mapId: 'map:a', universeId: 'u1' });
  });

  it('a main window showing another universe ignores the board, which keeps saying it is not saved', () => {
    const p = pair({ mainUniverse: 'u2', boardUniverse: 'u1' });
    p.link.save(tree, 'Mind Map');
    p.advance(2500);
    expect(p.state().mindMaps).toBeUndefined();
    expect(p.states.map((s) => s.kind)).toEqual(['saving', 'unanswered']);
    expect(p.outbox()).toHaveLength(2);
  });

  it('without an answer it resends until one comes', () => {
    const p = pair({ withMain: false });
    p.link.save(tree, 'Mind Map');
    p.advance(2500);
    p.advance(5000);
    expect(p.outbox()).toHaveLength(3);
    expect(p.states.at(-1)).toEqual({ kind: 'unanswered' });
    // The main window comes back and answers the newest copy.
    p.store.write(p.main, KEY_MM_INBOX, JSON.stringify({ type: 'map-saved', mapId: 'map:a', ok: true, ts: 5 }));
    expect(p.states.at(-1)?.kind).toBe('saved');
    p.advance(60_000);
    expect(p.outbox()).toHaveLength(3);
  });

  it('an answer saying the map was not stored is not shown as saved', () => {
    const p = pair();
    p.link.save({ rootId: 'gone', nodes: {} }, 'x');
    expect(p.states.map((s) => s.kind)).toEqual(['saving', 'unanswered']);
  });

  it('takes a globe-created once, even when it arrives twice', () => {
    const p = pair({ withMain: false });
    const reply = JSON.stringify({ type: 'globe-created', mapId: 'map:a', nodeId: 'n_1', globeId: 'g9', ts: 77 });
    p.store.write(p.main, KEY_MM_INBOX, reply);
    p.store.write(p.main, KEY_MM_INBOX, reply);
    p.store.write(p.main, KEY_MM_INBOX, JSON.stringify({ type: 'globe-created', mapId: 'map:other', nodeId: 'n_1', globeId: 'g8', ts: 78 }));
    expect(p.created).toEqual([['n_1', 'g9']]);
  });
});

describe('save badge', () => {
  it.each([
    [0, 'just now'],
    [44_000, 'just now'],
    [46_000, '1 min ago'],
    [10 * 60_000, '10 min ago'],
    [59 * 60_000, '59 min ago'],
    [3 * 3_600_000, '3 hr ago'],
  ])('age %i ms reads %s', (ms, text) => expect(ageText(ms)).toBe(text));

  it.each([
    [{ kind: 'saving' }, 'Plan — Saving…'],
    [{ kind: 'saved', at: 0 }, 'Plan — Saved just now'],
    [{ kind: 'unanswered' }, 'Plan — Not saved — main window not answering'],
  ] as const)('%j', (state, text) => expect(badgeText('Plan', state, 1000)).toBe(text));
});
