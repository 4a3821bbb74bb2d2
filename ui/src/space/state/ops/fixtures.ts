// Small records for the operation tests.

import { emptyAppState } from '../appState';
import type { AppState, Cube, Globe, Icon, Sign, SpacePort, Template } from '../types';
import type { Dialogs, IconPhotos } from './common';

export const appState = (parts: Partial<AppState> = {}): AppState => emptyAppState(parts);

export function globe(id: string, parts: Partial<Globe> = {}): Globe {
  return { id, title: id, x: 0.5, y: 0.5, ringColor: '#9298A3', cardIds: [], ...parts };
}

export function cube(id: string, parts: Partial<Cube> = {}): Cube {
  return { id, title: id, x: 0.5, y: 0.5, cardIds: [], moonOfGlobeId: null, moonAngle0: 0, orbitPathId: null, ...parts };
}

export function sign(id: string, parts: Partial<Sign> = {}): Sign {
  return { id, text: id, x: 0.5, y: 0.5, size: 56, inFront: false, ...parts };
}

export function icon(id: string, parts: Partial<Icon> = {}): Icon {
  return { id, source: { kind: 'builtin', key: 'moon' }, frameColor: '#8A8AD6', x: 0.5, y: 0.5, ...parts };
}

export function port(id: string, parts: Partial<SpacePort> = {}): SpacePort {
  return { id, x: 0.5, y: 0.5, ...parts };
}

export function template(id: string, kind: Template['kind'], parts: Partial<Template> = {}): Template {
  return { id, kind, x: 0.5, y: 0.5, w: 440, h: 280, ...parts };
}

/** `n` card ids with a prefix: cards('a', 3) is ['a1', 'a2', 'a3']. */
export function cards(prefix: string, n: number): string[] {
  return Array.from({ length: n }, (_, i) => `${prefix}${i + 1}`);
}

/** Dialogs that record what was shown and answer confirms with `answer`. */
export function dialogs(answer = true): Dialogs & { shown: string[] } {
  const shown: string[] = [];
  return {
    shown,
    alert: (text) => void shown.push(text),
    confirm: (text) => {
      shown.push(text);
      return answer;
    },
  };
}

/** An in-memory photo store; `failPuts` makes every write fail. */
export function photoStore(initial: Record<string, string> = {}, failPuts = false): IconPhotos & { data: Map<string, string> } {
  const data = new Map(Object.entries(initial));
  return {
    data,
    getIconPhoto: (id) => data.get(id),
    putIconPhoto: (id, dataUrl) => {
      if (failPuts) throw new Error('quota');
      data.set(id, dataUrl);
    },
    removeIconPhoto: (id) => void data.delete(id),
  };
}
