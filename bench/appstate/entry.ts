// Bench page: times the app-state write path and one undo settle on a large
// generated universe against a bare JSON.stringify + localStorage.setItem.

import { createAppStateWriter } from '../../ui/src/storage/appStateWrite';
import { kvSet } from '../../ui/src/storage/facilities/kv';
import { KEY_APP_STATE } from '../../ui/src/storage/keys';
import { serialiseAppState } from '../../ui/src/space/state/appState';
import { createAppStateStore } from '../../ui/src/space/state/store';
import { attachUndoHistory } from '../../ui/src/space/state/undoHistory';
import type { AppState, Globe, MindMap, MindMapNode, Template } from '../../ui/src/space/state/types';

function generate(): AppState {
  const globes: Globe[] = [];
  for (let g = 0; g < 400; g++) {
    const cardIds: string[] = [];
    for (let c = 0; c < 28; c++) cardIds.push(`c${g * 28 + c + 1}-mu4jnebe-${(g * 31 + c).toString(36).padStart(4, '0')}`);
    globes.push({
      id: `g${g + 1}-mu4jnebe-qi8x`,
      title: `Globe number ${g}`,
      x: (g % 20) / 20,
      y: Math.floor(g / 20) / 20,
      ringColor: '#4A7AE8',
      wireframeColor: '#4A7AE8',
      ringsVisible: true,
      cardIds,
    });
  }
  const templates: Template[] = [];
  for (let t = 0; t < 200; t++) {
    templates.push({
      id: `tpl${t + 1}-mu4mf73t-fq6f`,
      kind: 'todo',
      x: 0.1,
      y: 0.2,
      w: 350,
      h: 120,
      inFront: true,
      todoItems: [0, 1, 2].map((i) => ({ id: `td${t * 3 + i}-mu4mf73t-gllw`, text: `Do thing ${i}`, done: i === 0 })),
    });
  }
  const mindMaps: Record<string, MindMap> = {};
  for (let m = 0; m < 100; m++) {
    const nodes: Record<string, MindMapNode> = {
      core: { id: 'core', parentId: null, level: 0, label: 'Core Topic', slot: null },
    };
    for (let n = 0; n < 12; n++) {
      nodes[`n${n}`] = { id: `n${n}`, parentId: 'core', level: 1, label: `Topic ${n}`, slot: `s${n}` };
    }
    const key = `globe:g${m + 1}-mu4jnebe-qi8x`;
    mindMaps[key] = { id: key, rootId: 'core', nodes, title: `Map ${m}` };
  }
  return {
    globes,
    icons: [],
    signs: [],
    spacePorts: [],
    templates,
    cubes: [],
    orphanCardIds: [],
    focusedGlobeId: null,
    focusedCubeId: null,
    openedCardId: null,
    mindMaps,
  };
}

// One small edit, as a drag would make: a globe moved, a new globes array.
function moved(s: AppState, i: number): AppState {
  const k = i % s.globes.length;
  return { ...s, globes: s.globes.map((g, j) => (j === k ? { ...g, x: (g.x + 0.001 * (i + 1)) % 1 } : g)) };
}

function median(xs: number[]): number {
  const s = [...xs].sort((a, b) => a - b);
  return s[Math.floor(s.length / 2)];
}

function run(): { writeOurs: number; writeBase: number; settleOurs: number; settleBase: number; bytes: number } {
  const ROUNDS = 61;
  const initial = generate();
  const variants = Array.from({ length: ROUNDS }, (_, i) => moved(initial, i));
  const writer = createAppStateWriter({ write: (t) => kvSet(KEY_APP_STATE, t), isSwitchInProgress: () => false });
  const store = createAppStateStore(initial);
  const history = attachUndoHistory(store);

  const writeOurs: number[] = [];
  const writeBase: number[] = [];
  const settleOurs: number[] = [];
  const settleBase: number[] = [];
  const primer = JSON.stringify(initial);
  for (let i = 0; i < ROUNDS; i++) {
    const state = variants[i];
    // Every timed write replaces a different large value, as an edit in the app does.
    const prime = (): void => localStorage.setItem(KEY_APP_STATE, primer);
    // Alternate which side goes first so neither gains from a warm cache.
    const ourWrite = (): void => {
      // The 300 ms wait is idle time, not work: the write is taken by flushing.
      prime();
      const t = performance.now();
      writer.schedule(() => serialiseAppState(state));
      writer.flush();
      writeOurs.push(performance.now() - t);
    };
    const baseWrite = (into: number[]): void => {
      prime();
      const t = performance.now();
      localStorage.setItem(KEY_APP_STATE, JSON.stringify(state));
      into.push(performance.now() - t);
    };
    const ourSettle = (): void => {
      store.replace(state);
      const t = performance.now();
      history.settleNow();
      settleOurs.push(performance.now() - t);
    };
    if (i % 2 === 0) {
      baseWrite(writeBase);
      ourWrite();
      ourSettle();
      baseWrite(settleBase);
    } else {
      ourWrite();
      baseWrite(writeBase);
      baseWrite(settleBase);
      ourSettle();
    }
  }
  history.dispose();
  return {
    writeOurs: median(writeOurs),
    writeBase: median(writeBase),
    settleOurs: median(settleOurs),
    settleBase: median(settleBase),
    bytes: serialiseAppState(initial).length,
  };
}

declare global {
  interface Window {
    runBench: typeof run;
  }
}
window.runBench = run;
