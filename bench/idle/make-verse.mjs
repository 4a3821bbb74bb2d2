#!/usr/bin/env node
// Writes the benchmark gallery (bench/canvas/gallery.mjs) as a .verse file:
// the app state, a meta record per card and every third card's drawing.
// Usage: make-verse.mjs <out.verse> [--only=<globe or cube id>] [--private=<globe id>]
// (views to look at: --only keeps one globe or cube, free, at the centre of the
// stage, where a click focuses it; --private makes a globe private)
import { writeFileSync } from 'node:fs';
import { DRAWING, galleryState, hasDrawing } from '../canvas/gallery.mjs';

const [out, ...opts] = process.argv.slice(2);
if (!out) {
  console.error('usage: make-verse.mjs <out.verse> [--only=<id>] [--private=<globe id>]');
  process.exit(2);
}
let state = galleryState();
for (const opt of opts) {
  const [name, id] = opt.split('=');
  if (name === '--only') {
    const alone = (list) => list.filter((i) => i.id === id).map((i) => ({ ...i, x: 0.5, y: 0.5, moonOfGlobeId: null, shrunk: false }));
    state = { ...state, globes: alone(state.globes), cubes: alone(state.cubes) };
  } else if (name === '--private') {
    state = { ...state, globes: state.globes.map((g) => (g.id === id ? { ...g, private: true } : g)) };
  } else {
    console.error(`unknown option ${opt}`);
    process.exit(2);
  }
}
const localStorage = { 'lum-app-state': JSON.stringify(state) };
const cardSvgs = {};
const now = Date.UTC(2026, 0, 1);
for (const host of [...state.globes, ...state.cubes]) {
  for (const id of host.cardIds) {
    localStorage[`lum-card-${id}-meta`] = JSON.stringify({ headline: `Card ${id}`, textHtml: '', createdAt: now, updatedAt: now });
    if (hasDrawing(id)) cardSvgs[id] = DRAWING;
  }
}
const envelope = {
  schemaVersion: 1,
  universe: {
    version: 3,
    type: 'universe',
    id: '0b1d0e5a11e7c0de',
    createdAt: new Date(now).toISOString(),
    name: 'Idle Gallery',
    exportName: 'Idle Gallery',
    bundle: { localStorage, blobs: { cardSvgs } },
  },
};
writeFileSync(out, JSON.stringify(envelope));
