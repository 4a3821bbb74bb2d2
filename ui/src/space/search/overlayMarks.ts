// Everything the gallery overlay draws for a set of 1 to 7 results, placed
// from the canvas layout. Pure.

import { findById } from '../state/ops';
import type { AppState, Id } from '../state/types';
import type { Layout } from '../canvas/geometry/layout';
import type { Stage } from '../canvas/geometry/stage';
import type { CardResult, SearchResult } from './matching';
import {
  cardsByGlobe,
  chipPlace,
  constellationLines,
  CUBE_RADIUS,
  edgeLine,
  GLOBE_RADIUS,
  matchedCubeIds,
  matchedGlobeIds,
  MOON_LINE_MIN_GAP,
  thumbStack,
  type ChipPlace,
  type Circle,
  type Segment,
  type ThumbPlace,
} from './overlayGeometry';

export interface ThumbMark extends ThumbPlace {
  result: CardResult;
  privateHost: boolean;
}

export interface ChipMark {
  kind: 'globe' | 'cube';
  id: Id;
  title: string;
  dot: string;
  place: ChipPlace;
}

export interface OverlayMarks {
  lines: Segment[];
  moonLines: Segment[];
  thumbs: ThumbMark[];
  chips: ChipMark[];
}

export const CUBE_CHIP_DOT = '#8A8A8A';

export function globeCircle(layout: Layout, id: Id): Circle | null {
  const p = layout.globes.get(id);
  if (!p) return null;
  return { centre: p.centre, r: p.size === 'gallery' ? GLOBE_RADIUS.gallery : GLOBE_RADIUS.small };
}

function cubeCircle(layout: Layout, id: Id): Circle | null {
  const p = layout.cubes.get(id);
  if (!p) return null;
  const bound = p.binding.kind === 'moon' || p.binding.kind === 'rider';
  return { centre: p.centre, r: bound ? CUBE_RADIUS.bound : CUBE_RADIUS.free };
}

export function overlayMarks(state: AppState, results: readonly SearchResult[], layout: Layout, stage: Stage): OverlayMarks {
  const globes = matchedGlobeIds(results);
  const circles = new Map<Id, Circle>();
  for (const id of globes) {
    const c = globeCircle(layout, id);
    if (c) circles.set(id, c);
  }
  const lines = constellationLines([...circles.values()]);

  const moonLines: Segment[] = [];
  for (const id of circles.keys()) {
    const p = layout.globes.get(id);
    if (p?.binding.kind !== 'moon') continue;
    const host = globeCircle(layout, p.binding.hostId);
    const moon = circles.get(id);
    const line = host && moon ? edgeLine(host, moon, MOON_LINE_MIN_GAP) : null;
    if (line) moonLines.push(line);
  }

  const thumbs: ThumbMark[] = [];
  for (const [globeId, cards] of cardsByGlobe(results)) {
    const circle = circles.get(globeId);
    if (!circle) continue;
    const privateHost = !!findById(state.globes, globeId)?.private;
    const places = thumbStack(circle, cards.map((r) => r.cardId), stage.height);
    places.forEach((place, i) => thumbs.push({ ...place, result: cards[i], privateHost }));
  }

  const chips: ChipMark[] = [];
  for (const r of results) {
    if (r.kind !== 'globe') continue;
    const g = findById(state.globes, r.globeId);
    const circle = circles.get(r.globeId);
    if (g && circle) chips.push({ kind: 'globe', id: g.id, title: g.title, dot: g.ringColor, place: chipPlace(circle, stage.width) });
  }
  for (const id of matchedCubeIds(results)) {
    const c = findById(state.cubes ?? [], id);
    const circle = cubeCircle(layout, id);
    if (c && circle) chips.push({ kind: 'cube', id, title: c.title || 'Untitled', dot: CUBE_CHIP_DOT, place: chipPlace(circle, stage.width) });
  }
  return { lines, moonLines, thumbs, chips };
}
