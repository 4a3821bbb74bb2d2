// The grouped grid's rows: matched globe titles first, then one row per host
// of card results in the order the hosts first occur among the results.

import type { Id } from '../state/types';
import type { CardResult, GlobeResult, SearchResult } from './matching';

export type GridRow =
  | { kind: 'globes'; results: GlobeResult[] }
  | { kind: 'globe'; id: Id; results: CardResult[] }
  | { kind: 'cube'; id: Id; results: CardResult[] }
  | { kind: 'orphans'; results: CardResult[] };

export const GRID_FROM = 8;

export function gridRows(results: readonly SearchResult[]): GridRow[] {
  const globeResults = results.filter((r): r is GlobeResult => r.kind === 'globe');
  const rows: GridRow[] = globeResults.length ? [{ kind: 'globes', results: globeResults }] : [];
  const byHost = new Map<string, GridRow & { results: CardResult[] }>();
  for (const r of results) {
    if (r.kind !== 'card') continue;
    const key = r.globeId !== null ? `g:${r.globeId}` : r.cubeId !== null ? `c:${r.cubeId}` : 'orphans';
    let row = byHost.get(key);
    if (!row) {
      row = r.globeId !== null ? { kind: 'globe', id: r.globeId, results: [] } : r.cubeId !== null ? { kind: 'cube', id: r.cubeId, results: [] } : { kind: 'orphans', results: [] };
      byHost.set(key, row);
      rows.push(row);
    }
    row.results.push(r);
  }
  return rows;
}
