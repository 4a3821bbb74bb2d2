// Undo and redo over content snapshots of the eight collections (focus and
// the opened card are not part of them). A change settles 350 ms after the
// last edit, so a drag is one step. Snapshots are kept as JSON text: that is
// both the deep copy and the form the settle compares.

import { UNDO_DEPTH } from './limits';
import { CONTENT_FIELDS, type AppState, type ContentSnapshot } from './types';
import type { AppStateStore } from './store';

export const UNDO_SETTLE_MS = 350;

export interface UndoHistoryDeps {
  /** The current content (may share structure with the live state). */
  read(): ContentSnapshot;
  /** Writes a snapshot back into all eight collections. */
  write(snapshot: ContentSnapshot): void;
  settleMs?: number;
  depth?: number;
}

export interface UndoHistory {
  /** Called after every change of the content collections. */
  notifyChange(): void;
  /** Settles a change still waiting for its timer now (before leaving the window, say). */
  settleNow(): void;
  undo(): boolean;
  redo(): boolean;
  canUndo(): boolean;
  canRedo(): boolean;
  setEnabled(enabled: boolean): void;
  /**
   * A change that is not the user's edit (the calendar's week advance): it is
   * made to the live content and to every step, so undo and redo step over it
   * instead of reverting it and emptying redo.
   */
  applyOutside(op: (content: ContentSnapshot) => ContentSnapshot): void;
  isEnabled(): boolean;
  subscribe(listener: () => void): () => void;
  dispose(): void;
}

export function contentOf(s: AppState): ContentSnapshot {
  return {
    globes: s.globes,
    icons: s.icons,
    signs: s.signs,
    spacePorts: s.spacePorts,
    templates: s.templates,
    cubes: s.cubes ?? [],
    orphanCardIds: s.orphanCardIds,
    mindMaps: s.mindMaps ?? {},
  };
}

const snapshotText = (c: ContentSnapshot): string => JSON.stringify(c);

export function createUndoHistory(deps: UndoHistoryDeps): UndoHistory {
  const settleMs = deps.settleMs ?? UNDO_SETTLE_MS;
  const depth = deps.depth ?? UNDO_DEPTH;
  let undoStack: string[] = [];
  let redoStack: string[] = [];
  let baseline = snapshotText(deps.read());
  let enabled = true;
  let writingBack = false;
  let skipNextChange = false;
  let timer: ReturnType<typeof setTimeout> | null = null;
  const listeners = new Set<() => void>();

  const notify = (): void => {
    for (const l of [...listeners]) l();
  };
  const cancelTimer = (): void => {
    if (timer !== null) clearTimeout(timer);
    timer = null;
  };
  const push = (stack: string[], snap: string): string[] => {
    const next = [...stack, snap];
    return next.length > depth ? next.slice(next.length - depth) : next;
  };

  const settle = (): void => {
    timer = null;
    const snap = snapshotText(deps.read());
    if (snap === baseline) return;
    undoStack = push(undoStack, baseline);
    redoStack = [];
    baseline = snap;
    notify();
  };

  const writeBack = (snap: string): void => {
    baseline = snap;
    skipNextChange = true;
    writingBack = true;
    try {
      deps.write(JSON.parse(snap) as ContentSnapshot);
    } finally {
      writingBack = false;
    }
  };

  // An edit still settling when undo or redo is pressed is settled first, so
  // it becomes a step of its own instead of being lost.
  const settlePending = (): void => {
    if (timer === null) return;
    cancelTimer();
    settle();
  };

  const step = (from: 'undo' | 'redo'): boolean => {
    if (!enabled) return false;
    settlePending();
    const source = from === 'undo' ? undoStack : redoStack;
    const snap = source[source.length - 1];
    if (snap === undefined) return false;
    if (from === 'undo') {
      undoStack = undoStack.slice(0, -1);
      redoStack = push(redoStack, baseline);
    } else {
      redoStack = redoStack.slice(0, -1);
      undoStack = push(undoStack, baseline);
    }
    writeBack(snap);
    notify();
    return true;
  };

  return {
    notifyChange() {
      if (writingBack || skipNextChange) {
        // The change is our own write-back: only the baseline follows it.
        skipNextChange = false;
        baseline = snapshotText(deps.read());
        return;
      }
      if (!enabled) return;
      cancelTimer();
      timer = setTimeout(settle, settleMs);
    },
    settleNow: settlePending,
    undo: () => step('undo'),
    redo: () => step('redo'),
    canUndo: () => undoStack.length > 0,
    canRedo: () => redoStack.length > 0,
    applyOutside(op) {
      settlePending();
      const through = (snap: string): string => snapshotText(op(JSON.parse(snap) as ContentSnapshot));
      const next = snapshotText(op(deps.read()));
      if (next === snapshotText(deps.read())) return;
      undoStack = undoStack.map(through);
      redoStack = redoStack.map(through);
      writeBack(next);
      notify();
    },
    setEnabled(next) {
      if (next === enabled) return;
      enabled = next;
      cancelTimer();
      if (enabled) baseline = snapshotText(deps.read());
    },
    isEnabled: () => enabled,
    subscribe(listener) {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
    dispose() {
      cancelTimer();
      listeners.clear();
    },
  };
}

function contentChanged(a: AppState, b: AppState): boolean {
  return CONTENT_FIELDS.some((f) => a[f] !== b[f]);
}

/** An undo history over the store's content collections. */
export function attachUndoHistory(
  store: AppStateStore,
  options: { settleMs?: number; depth?: number } = {},
): UndoHistory {
  const history = createUndoHistory({
    ...options,
    read: () => contentOf(store.getState()),
    write: (snap) => store.apply((s) => ({ ...s, ...snap })),
  });
  const unsubscribe = store.subscribe((state, previous) => {
    if (contentChanged(state, previous)) history.notifyChange();
  });
  return {
    ...history,
    dispose() {
      unsubscribe();
      history.dispose();
    },
  };
}
