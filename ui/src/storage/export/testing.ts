// Shared by the unit tests and the browser flow: a universe with one of every
// kind of item the canvas export draws, and the JSON Canvas schema check.

import Ajv from 'ajv';
import schema from './testdata/jsoncanvas-1.0.schema.json';
import type { UniverseBundle } from '../universes/types';

const ajv = new Ajv({ allErrors: true, strict: false });
const validate = ajv.compile(schema);

/** Schema errors as text, plus edges that name missing nodes and repeated ids; empty when valid. */
export function jsonCanvasProblems(doc: unknown): string[] {
  const problems = validate(doc) ? [] : (validate.errors ?? []).map((e) => `${e.instancePath} ${e.message ?? ''}`);
  const d = doc as { nodes?: { id: string }[]; edges?: { id: string; fromNode: string; toNode: string }[] };
  const ids = new Set<string>();
  for (const item of [...(d.nodes ?? []), ...(d.edges ?? [])]) {
    if (ids.has(item.id)) problems.push(`repeated id ${item.id}`);
    ids.add(item.id);
  }
  const nodes = new Set((d.nodes ?? []).map((n) => n.id));
  for (const e of d.edges ?? []) {
    if (!nodes.has(e.fromNode) || !nodes.has(e.toNode)) problems.push(`edge ${e.id} names a missing node`);
  }
  return problems;
}

export const SEEDED_APP_STATE = {
  globes: [
    { id: 'g-home', title: 'Home', x: 0.3, y: 0.4, ringColor: '#E8A33D', cardIds: ['c-1', 'c-2', 'c-3'] },
    { id: 'g-moon', title: 'Moon', x: 0.5, y: 0.5, ringColor: 'not a colour', cardIds: ['c-4'], moonOfGlobeId: 'g-home', moonAngle0: 1 },
    { id: 'g-rider', title: 'Rider', x: 0.5, y: 0.5, ringColor: '#9298A3', cardIds: [], orbitPathId: 'tpl-orbit', orbitPhase: 0.25 },
  ],
  cubes: [{ id: 'cube-1', title: 'Box', x: 0.7, y: 0.3, cardIds: ['c-5'], moonOfGlobeId: null, orbitPathId: null }],
  icons: [
    { id: 'i-star', source: { kind: 'builtin', key: 'star' }, label: 'Goals *now*', frameColor: '#3DA5E8', x: 0.8, y: 0.7 },
    { id: 'i-photo', source: { kind: 'photo', dataUrl: '' }, frameColor: 'none', x: 0.85, y: 0.2, size: 90 },
  ],
  signs: [{ id: 's-1', text: 'Big # plans', x: 0.5, y: 0.1, size: 40, inFront: true, color: 'red' }],
  spacePorts: [],
  templates: [
    { id: 'tpl-orbit', kind: 'orbit', x: 0.6, y: 0.7, w: 300, h: 160 },
    { id: 'tpl-line', kind: 'line', x: 0.2, y: 0.8, w: 200, h: 40, lineX1: -100, lineY1: 0, lineX2: 100, lineY2: 20, lineVariant: 'right' },
  ],
  orphanCardIds: ['c-6'],
  focusedGlobeId: null,
  openedCardId: null,
};

const CARDS: Record<string, Record<string, unknown>> = {
  'c-1': { headline: 'Groceries', textHtml: '<ul><li>milk</li><li>bread</li></ul>', tags: ['home'] },
  'c-2': { headline: 'Plan', textHtml: '<p>Read <b>this</b> <a href="https://example.org">link</a></p>' },
  'c-3': { headline: 'Empty' },
  'c-4': { headline: 'Moon card', textHtml: '<p>orbiting</p>' },
  'c-5': { headline: 'Cube card', textHtml: '<p>x<script>alert(1)</script></p>' },
  'c-6': { headline: 'Loose', textHtml: '<p>in the tray</p>' },
};

export function seededCanvasBundle(): UniverseBundle {
  const localStorage: Record<string, string> = { 'lum-app-state': JSON.stringify(SEEDED_APP_STATE) };
  for (const [id, meta] of Object.entries(CARDS)) localStorage[`lum-card-${id}-meta`] = JSON.stringify(meta);
  return { localStorage, blobs: { cardSvgs: {}, cardScenes: {}, iconPhotos: {} } };
}
