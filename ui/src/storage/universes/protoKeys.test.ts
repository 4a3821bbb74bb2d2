// Ids are data: a card, icon or mind map node named `__proto__` or
// `constructor` is kept and counted like any other.
import { describe, expect, it } from 'vitest';
import { bundleContentHash } from './contentHash';
import { withFreshIds } from './remap';
import type { UniverseBundle } from './types';

function bundle(extraSvg: Record<string, string>): UniverseBundle {
  const svgs: Record<string, string> = { c1: '<svg/>' };
  for (const [id, svg] of Object.entries(extraSvg)) Object.defineProperty(svgs, id, { value: svg, enumerable: true });
  return { localStorage: { 'lum-app-state': '{"globes":[{"id":"g1","cardIds":["c1"]}]}' }, blobs: { cardSvgs: svgs } };
}

describe('prototype-named ids', () => {
  it.each(['__proto__', 'constructor'])('a drawing of card %s changes the content hash', async (id) => {
    expect(await bundleContentHash(bundle({ [id]: '<svg>x</svg>' }))).not.toBe(await bundleContentHash(bundle({})));
  });

  it('survive the fresh ids of a copy', () => {
    const appState =
      '{"globes":[{"id":"g1","cardIds":["c1"]}],"icons":[],"signs":[],"spacePorts":[],"templates":[],"orphanCardIds":[],' +
      '"mindMaps":{"m":{"id":"m","nodes":{"__proto__":{"id":"__proto__","globeId":"g1"}}}}}';
    const source = JSON.parse(
      `{"localStorage":{"lum-app-state":${JSON.stringify(appState)}},"blobs":{"cardSvgs":{"c1":"<svg/>","__proto__":"<svg>kept</svg>"}}}`,
    ) as UniverseBundle;
    const copy = withFreshIds(source, () => '0000000000000001');
    expect(Object.getOwnPropertyDescriptor(copy.blobs.cardSvgs, '__proto__')?.value).toBe('<svg>kept</svg>');
    const state = JSON.parse(copy.localStorage['lum-app-state']);
    expect(Object.keys(state.mindMaps.m.nodes)).toEqual(['__proto__']);
    expect(Object.getOwnPropertyDescriptor(state.mindMaps.m.nodes, '__proto__')?.value.globeId).toBe(state.globes[0].id);
  });
});
