import { beforeEach, describe, expect, it } from 'vitest';
import { loadAppState, newUniverseAppState, parseStoredAppState, serialiseAppState } from './appState';
import { resetIdCounters, setIdSources } from './ids';
import type { AppState } from './types';

beforeEach(() => {
  resetIdCounters();
  setIdSources({ now: () => 36 ** 3, random: () => 0.5 });
});

const empty = { globes: [], icons: [], signs: [], spacePorts: [], templates: [], orphanCardIds: [] };
const defaultGlobe = { id: 'g1-1000-i000', title: 'Untitled', x: 0.5, y: 0.5, ringColor: '#9298A3', cardIds: [] };
const j = (v: unknown): string => JSON.stringify(v);

describe('loading the app state', () => {
  it.each<[string, string | null]>([
    ['missing', null],
    ['unparsable', '{"globes": ['],
    ['not an object', '[1,2]'],
    ['a bare string', '"globes"'],
    ['an object without globes or cards', j({ icons: [{ id: 'i1', x: 0, y: 0 }] })],
    ['globes not an array', j({ globes: {}, orphanCardIds: ['c1'] })],
    ['every collection empty', j({ ...empty, cubes: [], mindMaps: {} })],
  ])('falls back to the default record when %s', (_label, text) => {
    expect(loadAppState(text)).toEqual({
      ...empty,
      globes: [defaultGlobe],
      cubes: [],
      focusedGlobeId: null,
      focusedCubeId: null,
      openedCardId: null,
      mindMaps: {},
    });
  });

  it('turns the oldest format into one Untitled globe holding its cards', () => {
    const s = loadAppState(j({ cards: ['c1', 'c2'] }));
    expect(s.globes).toEqual([{ ...defaultGlobe, cardIds: ['c1', 'c2'] }]);
    expect(s.orphanCardIds).toEqual([]);
  });

  it('clears focus and the opened card of a stored record', () => {
    const s = loadAppState(
      j({ ...empty, globes: [{ id: 'g1', title: 'A', x: 0.1, y: 0.2, ringColor: '#fff', cardIds: ['c1'] }], focusedGlobeId: 'g1', focusedCubeId: 'k', openedCardId: 'c1' }),
    );
    expect([s.focusedGlobeId, s.focusedCubeId, s.openedCardId]).toEqual([null, null, null]);
    expect(s.globes[0].id).toBe('g1');
  });

  it.each<[string, object, Partial<AppState>]>([
    ['an orphan card alone', { globes: [], orphanCardIds: ['c9'] }, { globes: [], orphanCardIds: ['c9'] }],
    ['a mind map alone', { globes: [], mindMaps: { root: { id: 'root', rootId: 'core', nodes: {} } } }, { globes: [] }],
    ['a space port alone', { globes: [], spacePorts: [{ id: 'sp1', x: 0.3, y: 0.3 }] }, { spacePorts: [{ id: 'sp1', x: 0.3, y: 0.3 }] }],
  ])('keeps a record that holds only %s', (_label, stored, expected) => {
    expect(loadAppState(j(stored))).toMatchObject(expected);
  });

  it('normalises collections and keeps optional members as stored', () => {
    const s = parseStoredAppState(
      j({ globes: [{ id: 'g1', cardIds: ['c1', 7, 'c2'], wireframeColor: '#abc' }, 'junk'], icons: 'nope', cubes: null, mindMaps: [] }),
    )!;
    expect(s.globes).toEqual([
      { id: 'g1', title: 'Untitled', x: 0.5, y: 0.5, ringColor: '#9298A3', cardIds: ['c1', 'c2'], wireframeColor: '#abc' },
    ]);
    expect(s.icons).toEqual([]);
    expect(s.signs).toEqual([]);
    expect('cubes' in s).toBe(false);
    expect('mindMaps' in s).toBe(false);
  });

  it('accepts every id form and gives an id-less globe a fresh one instead of dropping its cards', () => {
    const s = parseStoredAppState(
      j({ globes: [{ id: 'g-0123456789abcdef', cardIds: [] }, { cardIds: ['c5'] }], cubes: [{ id: 'cube-fc4-ff237403', cardIds: ['c6'] }] }),
    )!;
    expect(s.globes.map((g) => g.id)).toEqual(['g-0123456789abcdef', 'g1-1000-i000']);
    expect(s.globes[1].cardIds).toEqual(['c5']);
    expect(s.cubes?.[0]).toMatchObject({ id: 'cube-fc4-ff237403', moonOfGlobeId: null, orbitPathId: null });
  });
});

describe('serialising the app state', () => {
  it('writes the fields in their fixed order whatever order the record holds them in', () => {
    const shuffled = {
      mindMaps: {},
      openedCardId: null,
      orphanCardIds: [],
      cubes: [],
      focusedCubeId: null,
      focusedGlobeId: null,
      templates: [],
      spacePorts: [],
      signs: [],
      icons: [],
      globes: [],
    } as AppState;
    expect(Object.keys(JSON.parse(serialiseAppState(shuffled)))).toEqual([
      'globes', 'icons', 'signs', 'spacePorts', 'templates', 'cubes',
      'orphanCardIds', 'focusedGlobeId', 'focusedCubeId', 'openedCardId', 'mindMaps',
    ]);
  });

  it('writes a new universe record without cubes, cube focus or mind maps', () => {
    expect(JSON.parse(serialiseAppState(newUniverseAppState()))).toEqual({
      ...empty,
      globes: [defaultGlobe],
      focusedGlobeId: null,
      openedCardId: null,
    });
  });

  it('round-trips a stored record', () => {
    const s = loadAppState(j({ ...empty, globes: [defaultGlobe], cubes: [], mindMaps: {}, orphanCardIds: ['c1'] }));
    expect(loadAppState(serialiseAppState(s))).toEqual(s);
  });
});
