import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { vi } from 'vitest';
import { createAppStateStore, type AppStateStore } from './store';
import { attachUndoHistory, type UndoHistory } from './undoHistory';
import type { AppState } from './types';

const base = (): AppState => ({
  globes: [{ id: 'g1', title: 'A', x: 0.5, y: 0.5, ringColor: '#fff', cardIds: [] }],
  icons: [],
  signs: [],
  spacePorts: [],
  templates: [],
  cubes: [],
  orphanCardIds: [],
  focusedGlobeId: null,
  focusedCubeId: null,
  openedCardId: null,
  mindMaps: {},
});

let store: AppStateStore;
let history: UndoHistory;

const title = (): string => store.getState().globes[0].title;
const rename = (t: string): void =>
  store.apply((s) => ({ ...s, globes: s.globes.map((g) => ({ ...g, title: t })) }));
const edit = (t: string): void => {
  rename(t);
  vi.advanceTimersByTime(350);
};

beforeEach(() => {
  vi.useFakeTimers();
  store = createAppStateStore(base());
  history = attachUndoHistory(store);
});
afterEach(() => {
  history.dispose();
  vi.useRealTimers();
});

describe('undo history', () => {
  it('settles a burst of changes into one step 350 ms after the last', () => {
    rename('B');
    vi.advanceTimersByTime(200);
    rename('C');
    vi.advanceTimersByTime(349);
    expect(history.canUndo()).toBe(false);
    vi.advanceTimersByTime(1);
    expect(history.undo()).toBe(true);
    expect(title()).toBe('A');
    expect(history.canUndo()).toBe(false);
  });

  it('undoes and redoes in order, and a new change empties redo', () => {
    edit('B');
    edit('C');
    expect(history.undo()).toBe(true);
    expect(title()).toBe('B');
    expect(history.redo()).toBe(true);
    expect(title()).toBe('C');
    history.undo();
    edit('D');
    expect(history.canRedo()).toBe(false);
    expect(history.redo()).toBe(false);
    history.undo();
    expect(title()).toBe('B');
  });

  it('does not record its own write-back as a change', () => {
    edit('B');
    history.undo();
    vi.advanceTimersByTime(1000);
    expect(history.canUndo()).toBe(false);
    expect(history.canRedo()).toBe(true);
  });

  it('ignores changes that settle back to the baseline and changes outside content', () => {
    rename('B');
    rename('A');
    store.apply((s) => ({ ...s, focusedGlobeId: 'g1', openedCardId: 'c1' }));
    vi.advanceTimersByTime(1000);
    expect(history.canUndo()).toBe(false);
  });

  it('keeps the last fifty of fifty-one settled changes', () => {
    for (let i = 1; i <= 51; i++) edit(`T${i}`);
    let steps = 0;
    while (history.undo()) steps++;
    expect(steps).toBe(50);
    expect(title()).toBe('T1');
  });

  it('does nothing while disabled and re-takes the baseline when enabled again', () => {
    edit('B');
    history.setEnabled(false);
    expect(history.undo()).toBe(false);
    expect(title()).toBe('B');
    edit('C');
    history.setEnabled(true);
    expect(history.undo()).toBe(true);
    expect(title()).toBe('A');
    expect(history.redo()).toBe(true);
    expect(title()).toBe('C');
  });

  it('makes an edit still settling its own step when undo is pressed', () => {
    edit('B');
    rename('C');
    expect(history.undo()).toBe(true);
    expect(title()).toBe('B');
    expect(history.redo()).toBe(true);
    expect(title()).toBe('C');
  });

  it('writes back deep copies, so later edits cannot reach the stacks', () => {
    edit('B');
    history.undo();
    const restored = store.getState().globes;
    (restored[0] as { title: string }).title = 'mutated';
    history.redo();
    history.undo();
    expect(title()).toBe('A');
  });
});

describe('changes made outside the history', () => {
  const anchor = (): string | undefined => store.getState().templates[0]?.weekAnchor;
  const advance = (key: string) => (c: Parameters<Parameters<UndoHistory['applyOutside']>[0]>[0]) => ({
    ...c,
    templates: c.templates.map((t) => (t.kind === 'week-strip' ? { ...t, weekAnchor: key } : t)),
  });
  beforeEach(() => {
    store.replace({ ...store.getState(), templates: [{ id: 'w', kind: 'week-strip', x: 0.5, y: 0.5, w: 700, h: 150, weekAnchor: '2026-03-02' }] });
    vi.advanceTimersByTime(350);
  });

  it('keeps the advance through undo and redo, and leaves redo intact', () => {
    edit('B');
    edit('C');
    expect(history.undo()).toBe(true);
    history.applyOutside(advance('2026-03-16'));
    vi.advanceTimersByTime(1000);
    expect(anchor()).toBe('2026-03-16');
    expect(history.canRedo()).toBe(true);
    expect(history.undo()).toBe(true);
    expect([title(), anchor()]).toEqual(['A', '2026-03-16']);
    expect(history.redo()).toBe(true);
    expect(history.redo()).toBe(true);
    expect([title(), anchor()]).toEqual(['C', '2026-03-16']);
  });

  it('settles an edit still waiting first, so it stays a step of its own', () => {
    rename('B');
    history.applyOutside(advance('2026-03-16'));
    expect(history.undo()).toBe(true);
    expect([title(), anchor()]).toEqual(['A', '2026-03-16']);
    expect(history.canUndo()).toBe(true); // the template placed in beforeEach
  });

  it('is not a step when it changes nothing', () => {
    history.applyOutside((c) => c);
    vi.advanceTimersByTime(1000);
    expect(history.undo()).toBe(true);
    expect(store.getState().templates).toEqual([]);
  });
});
