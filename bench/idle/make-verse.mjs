#!/usr/bin/env node
// Writes the benchmark gallery (bench/canvas/gallery.mjs) as a .verse file:
// the app state, a meta record per card and every third card's drawing.
// Usage: make-verse.mjs <out.verse> [--focus=<globe or cube id>] [--private=<globe id>]
// (the options give fixed views to look at: a focused globe or cube, a private globe)
import { writeFileSync } from 'node:fs';
import { DRAWING, galleryState, hasDrawing } from '../canvas/gallery.mjs';

const [out, ...opts] = process.argv.slice(2);
if (!out) {
  console.error('usage: make-verse.mjs <out.verse> [--focus=<id>] [--private=<globe id>]');
  process.exit(2);
}
let state = galleryState();
for (const opt of opts) {
  const [name, id] = opt.split('=');
  if (name === '--focus') {
    const globe = state.globes.some((g) => g.id === id);
    state = { ...state, focusedGlobeId: globe ? id : null, focusedCubeId: globe ? null : id };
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
