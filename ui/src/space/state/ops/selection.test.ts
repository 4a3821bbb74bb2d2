import { beforeEach, describe, expect, it } from 'vitest';
import { resetIdCounters } from '../ids';
import { copySelection, deleteSelection, pasteSelection } from './clipboard';
import { appState, cube, globe, icon, photoStore, sign, template } from './fixtures';
import { onCubeFocus, onFocus } from './focus';
import { onMoveSelection, SNOW_GLOBE_ID } from './selection';

beforeEach(() => resetIdCounters());

describe('moving a selection', () => {
  const world = () =>
    appState({
      globes: [
        globe('host', { x: 0.3, y: 0.3 }),
        globe('moon', { moonOfGlobeId: 'host', x: 0.9, y: 0.9 }),
        globe('att', { attachedIconId: 'ic', x: 0.9, y: 0.9 }),
        globe('dangling', { attachedIconId: 'gone', x: 0.5, y: 0.5 }),
        globe('rider', { orbitPathId: 'orb', x: 0.5, y: 0.5 }),
        globe('edge', { x: 0.97, y: 0.5 }),
      ],
      icons: [icon('ic', { x: 0.2, y: 0.2 })],
      cubes: [cube('kMoon', { moonOfGlobeId: 'host' }), cube('k', { x: 0.4, y: 0.4 })],
      signs: [sign('s', { x: 0.99, y: 0.5 })],
      templates: [template('orb', 'orbit', { x: 0.6, y: 0.6 })],
    });

  it.each([
    { ids: ['moon'], moved: { host: [0.35, 0.4] } },
    { ids: ['moon', 'host'], moved: { host: [0.35, 0.4] } },
    { ids: ['att'], moved: { ic: [0.25, 0.3] } },
    { ids: ['dangling'], moved: { dangling: [0.55, 0.6] } },
    { ids: ['rider', 'kMoon'], moved: {} },
    { ids: ['k', 'orb'], moved: { k: [0.45, 0.5], orb: [0.65, 0.7] } },
    { ids: ['edge', 's'], moved: { edge: [0.98, 0.6], s: [1, 0.6] } },
  ])('$ids', ({ ids, moved }) => {
    const before = world();
    const state = onMoveSelection(before, 0.05, 0.1, ids);
    const all = [...state.globes, ...state.icons, ...(state.cubes ?? []), ...state.signs, ...state.templates];
    const old = [...before.globes, ...before.icons, ...(before.cubes ?? []), ...before.signs, ...before.templates];
    all.forEach((item, i) => {
      const expected = (moved as Record<string, number[]>)[item.id];
      if (expected) {
        expect(item.x).toBeCloseTo(expected[0]);
        expect(item.y).toBeCloseTo(expected[1]);
      } else {
        expect(item).toBe(old[i]);
      }
    });
  });

  it('does nothing for no movement', () => {
    const before = world();
    expect(onMoveSelection(before, 0, 0, ['k'])).toBe(before);
  });
});

describe('deleting the selection', () => {
  it('removes the sign and leaves the selected globe', () => {
    const before = appState({ globes: [globe('g')], signs: [sign('s'), sign('t')] });
    const result = deleteSelection(before, ['g', 's'], photoStore());
    expect(result.state.globes).toBe(before.globes);
    expect(result.state.signs.map((s) => s.id)).toEqual(['t']);
    expect(result.selection).toEqual([]);
  });

  it('removes icons (their photos stay for undo), orbits with their riders set free, cubes with their cards to the tray', () => {
    const photos = photoStore({ i: 'data:x' });
    const before = appState({
      icons: [icon('i')],
      templates: [template('orb', 'orbit')],
      globes: [globe('r', { orbitPathId: 'orb' })],
      cubes: [cube('k', { cardIds: ['a'] })],
      orphanCardIds: ['z'],
    });
    const { state } = deleteSelection(before, ['i', 'orb', 'k'], photos);
    expect(state.icons).toEqual([]);
    expect(photos.data.size).toBe(1);
    expect(state.templates).toEqual([]);
    expect(state.globes[0].orbitPathId).toBeNull();
    expect(state.cubes).toEqual([]);
    expect(state.orphanCardIds).toEqual(['z', 'a']);
  });

  it('with only globes and the snow globe selected, hides the snow globe and keeps everything else', () => {
    const before = appState({ globes: [globe('g')] });
    const selection = ['g', SNOW_GLOBE_ID];
    const result = deleteSelection(before, selection, photoStore());
    expect(result).toEqual({ state: before, selection, hideSnowGlobe: true });
    expect(result.state).toBe(before);
  });
});

describe('copy and paste', () => {
  it('pasting the same clipboard three times steps the copies 0.025, 0.05, 0.075 off', () => {
    let state = appState({ signs: [sign('s', { x: 0.2, y: 0.3 })], globes: [globe('g')] });
    let clipboard = copySelection(state, ['s', 'g'], photoStore());
    expect(clipboard?.signs).toHaveLength(1);
    const positions: number[][] = [];
    for (let i = 0; i < 3; i++) {
      const pasted = pasteSelection(state, clipboard!, photoStore());
      state = pasted.state;
      clipboard = pasted.clipboard;
      const copy = state.signs.find((s) => s.id === pasted.selection[0])!;
      positions.push([copy.x - 0.2, copy.y - 0.3]);
    }
    positions.forEach(([dx, dy], i) => {
      expect(dx).toBeCloseTo(0.025 * (i + 1));
      expect(dy).toBeCloseTo(0.025 * (i + 1));
    });
    expect(new Set(state.signs.map((s) => s.id)).size).toBe(4);
    expect(state.globes).toHaveLength(1);
  });

  it('clamps copies per kind and renews template and list item ids', () => {
    const before = appState({
      signs: [sign('s', { x: 0.99, y: 0 })],
      templates: [template('t', 'todo', { x: 0.99, y: 0.01, todoItems: [{ id: 'td1', text: 'x', done: false }] })],
    });
    const clipboard = copySelection(before, ['s', 't'], photoStore())!;
    const { state, selection } = pasteSelection(before, clipboard, photoStore());
    const s = state.signs[1];
    const t = state.templates[1];
    expect([s.x, s.y]).toEqual([0.96, 0.025]);
    expect([t.x, t.y]).toEqual([0.96, 0.08]);
    expect(selection).toEqual([s.id, t.id]);
    expect(t.id).not.toBe('t');
    expect(t.todoItems?.[0]).toMatchObject({ text: 'x', done: false });
    expect(t.todoItems?.[0].id).not.toBe('td1');
  });

  it('carries icon photos as data and stores them under the new ids', () => {
    const source = photoStore({ i: 'data:photo' });
    const before = appState({ icons: [icon('i', { source: { kind: 'photo', dataUrl: '' } })] });
    const clipboard = copySelection(before, ['i'], source)!;
    source.data.clear(); // the original may be gone by the time the copy is pasted
    const target = photoStore();
    const { state } = pasteSelection(before, clipboard, target);
    const copy = state.icons[1];
    expect(copy.source).toEqual({ kind: 'photo', dataUrl: '' });
    expect(target.data.get(copy.id)).toBe('data:photo');
  });

  it('copies nothing when no sign, icon or template is selected', () => {
    expect(copySelection(appState({ globes: [globe('g')] }), ['g'], photoStore())).toBeNull();
  });
});

describe('focus', () => {
  it('focusing a globe clears the cube focus and the selection; a cube the other way round', () => {
    const before = appState({ globes: [globe('g')], cubes: [cube('k')], focusedCubeId: 'k' });
    const globeFocus = onFocus(before, ['x'], 'g');
    expect(globeFocus).toEqual({ state: { ...before, focusedGlobeId: 'g', focusedCubeId: null }, selection: [] });
    const cubeFocus = onCubeFocus(globeFocus.state, ['x'], 'k');
    expect(cubeFocus.state).toMatchObject({ focusedGlobeId: null, focusedCubeId: 'k' });
    expect(onFocus(before, ['x'], 'nope')).toEqual({ state: before, selection: ['x'] });
  });
});
