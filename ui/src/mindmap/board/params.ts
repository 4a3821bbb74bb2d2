// The board's address parameters, checked: anything unexpected is ignored.

import { parseJson } from '../../storage/json';
import { loadTree, type LoadResult } from './tree';

export type Palette = 'space' | 'paper';

export interface BoardParams {
  embedded: boolean;
  mode: Palette | null;
  mapKey: string;
  universeId: string | null;
}

const KEY_PATTERN = /^(globe:[A-Za-z0-9_-]{1,80}|map:[a-z0-9]{1,40}|root)$/;
const GLOBE_ID = /^[A-Za-z0-9_-]{1,80}$/;
const UNIVERSE_ID = /^[0-9a-f]{16}$/;

export function readBoardParams(search: string): BoardParams {
  const q = new URLSearchParams(search);
  const mode = q.get('mode');
  const key = q.get('mapkey');
  const root = q.get('root');
  const universe = q.get('universe');
  let mapKey = 'root';
  if (key !== null && KEY_PATTERN.test(key)) mapKey = key;
  else if (key === null && root !== null && GLOBE_ID.test(root)) mapKey = `globe:${root}`;
  return {
    embedded: q.has('lu'),
    mode: mode === 'space' || mode === 'paper' ? mode : null,
    mapKey,
    universeId: universe !== null && UNIVERSE_ID.test(universe) ? universe : null,
  };
}

/** The map under `key` in the stored app state, as a board tree; null when there is none. */
export function embeddedMap(appStateText: string | null, key: string): LoadResult | null {
  const state = parseJson(appStateText);
  if (typeof state !== 'object' || state === null) return null;
  const maps = (state as Record<string, unknown>).mindMaps;
  if (typeof maps !== 'object' || maps === null || !Object.hasOwn(maps, key)) return null;
  const map = (maps as Record<string, unknown>)[key];
  if (typeof map !== 'object' || map === null || !Object.hasOwn(map, 'nodes')) return null;
  return loadTree(map);
}
