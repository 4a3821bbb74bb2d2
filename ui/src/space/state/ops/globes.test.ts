import { describe, expect, it } from 'vitest';
import { onSetCubeMoon, onSetCubeOrbit, deleteCube } from './cubes';
import { appState, cube, globe, icon, port, template } from './fixtures';
import {
  deleteGlobe,
  onReorderCardsOnGlobe,
  onRingsVisibleChange,
  onSetGlobeAttachment,
  onSetGlobeDock,
  onSetGlobeMoon,
  onSetGlobeOrbit,
  onShrunkChange,
  onTitleChange,
} from './globes';

const selection = ['x', 'y'];

describe('moons', () => {
  it('a new moon joining a host with one moon keeps its angle; the old one moves opposite', () => {
    const before = appState({
      globes: [globe('host'), globe('old', { moonOfGlobeId: 'host', moonAngle0: 0, shrunk: true }), globe('new')],
    });
    const { state, selection: after } = onSetGlobeMoon(before, selection, 'new', 'host', Math.PI / 2);
    const byId = Object.fromEntries(state.globes.map((g) => [g.id, g]));
    expect(byId.new).toMatchObject({ moonOfGlobeId: 'host', moonAngle0: Math.PI / 2, shrunk: true });
    expect(byId.old.moonAngle0).toBeCloseTo(Math.PI / 2 + Math.PI);
    expect(after).toEqual([]);
  });

  it('spaces globe and cube moons together and frees the joining globe from its own moons and bindings', () => {
    const before = appState({
      globes: [
        globe('host'),
        globe('g', { orbitPathId: 'orb', orbitPhase: 0.5, attachedIconId: 'ic', dockedToPortId: 'p', dockSlot: 2 }),
        globe('gMoon', { moonOfGlobeId: 'g' }),
      ],
      cubes: [cube('k', { moonOfGlobeId: 'host', moonAngle0: 1 }), cube('kMoon', { moonOfGlobeId: 'g' })],
    });
    const { state } = onSetGlobeMoon(before, [], 'g', 'host', 1);
    const g = state.globes.find((x) => x.id === 'g');
    expect(g).toMatchObject({ moonOfGlobeId: 'host', moonAngle0: 1, orbitPathId: null, attachedIconId: null, dockedToPortId: null });
    expect(g).not.toHaveProperty('dockSlot');
    expect(state.globes.find((x) => x.id === 'gMoon')?.moonOfGlobeId).toBeNull();
    expect(state.cubes?.find((x) => x.id === 'kMoon')?.moonOfGlobeId).toBeNull();
    // The cube sat at the joining angle: it goes half a turn on.
    expect(state.cubes?.find((x) => x.id === 'k')?.moonAngle0).toBeCloseTo(1 + Math.PI);
  });

  it('without an angle starts from the stored one, else 0', () => {
    const before = appState({ globes: [globe('host'), globe('a', { moonAngle0: 2 }), globe('b')] });
    expect(onSetGlobeMoon(before, [], 'a', 'host').state.globes[1].moonAngle0).toBe(2);
    expect(onSetGlobeMoon(before, [], 'b', 'host').state.globes[2].moonAngle0).toBe(0);
  });

  it('null frees the moon and lets it grow again', () => {
    const before = appState({ globes: [globe('host'), globe('m', { moonOfGlobeId: 'host', shrunk: true })] });
    expect(onSetGlobeMoon(before, selection, 'm', null).state.globes[1]).toMatchObject({ moonOfGlobeId: null, shrunk: false });
  });

  it.each([
    ['an unknown globe', 'nope', 'host'],
    ['an unknown host', 'm', 'nope'],
    ['itself as host', 'm', 'm'],
  ])('ignores %s and keeps the selection', (_n, id, host) => {
    const before = appState({ globes: [globe('host'), globe('m')] });
    const result = onSetGlobeMoon(before, selection, id, host);
    expect(result.state).toBe(before);
    expect(result.selection).toBe(selection);
  });

  it.each([
    ['hiding the rings', (s: ReturnType<typeof appState>) => onRingsVisibleChange(s, 'host', false)],
    ['shrinking', (s: ReturnType<typeof appState>) => onShrunkChange(s, 'host', true)],
    ['attaching to an icon', (s: ReturnType<typeof appState>) => onSetGlobeAttachment(s, [], 'host', 'ic').state],
  ])('%s releases the host’s moons', (_n, op) => {
    const before = appState({
      globes: [globe('host'), globe('m', { moonOfGlobeId: 'host' })],
      cubes: [cube('k', { moonOfGlobeId: 'host' })],
      icons: [icon('ic')],
    });
    const state = op(before);
    expect(state.globes[1].moonOfGlobeId).toBeNull();
    expect(state.cubes?.[0].moonOfGlobeId).toBeNull();
  });

  it('showing the rings again changes nothing else', () => {
    const before = appState({ globes: [globe('host', { ringsVisible: false }), globe('m', { moonOfGlobeId: 'host' })] });
    const state = onRingsVisibleChange(before, 'host', true);
    expect(state.globes[1]).toBe(before.globes[1]);
  });

  it('a cube joining as a moon leaves its orbit; other moons re-spaced', () => {
    const before = appState({
      globes: [globe('host'), globe('m', { moonOfGlobeId: 'host', moonAngle0: 0 })],
      cubes: [cube('k', { orbitPathId: 'orb' })],
      templates: [template('orb', 'orbit')],
    });
    const { state } = onSetCubeMoon(before, selection, 'k', 'host', Math.PI);
    expect(state.cubes?.[0]).toMatchObject({ moonOfGlobeId: 'host', moonAngle0: Math.PI, orbitPathId: null });
    expect(state.globes[1].moonAngle0).toBeCloseTo(2 * Math.PI);
  });
});

describe('orbit riders', () => {
  const base = () =>
    appState({
      globes: [globe('r1', { orbitPathId: 'orb', orbitPhase: 0 }), globe('g', { moonOfGlobeId: 'x', dockedToPortId: 'p' })],
      cubes: [cube('k', { orbitPathId: 'orb', orbitPhase: 0.5 })],
      templates: [template('orb', 'orbit'), template('box', 'blank-box')],
    });

  it('a joining globe takes its phase, the riders spread in thirds', () => {
    const { state } = onSetGlobeOrbit(base(), selection, 'g', 'orb', 0.25);
    expect(state.globes[1]).toMatchObject({ orbitPathId: 'orb', orbitPhase: 0.25, moonOfGlobeId: null, dockedToPortId: null, shrunk: true });
    expect(state.cubes?.[0].orbitPhase).toBeCloseTo(0.25 + 1 / 3);
    expect(state.globes[0].orbitPhase).toBeCloseTo(0.25 + 2 / 3);
  });

  it('a joining cube leaves its host; at an equal phase it goes first', () => {
    const before = { ...base(), cubes: [cube('c2', { moonOfGlobeId: 'r1' })] };
    const { state } = onSetCubeOrbit(before, selection, 'c2', 'orb');
    expect(state.cubes?.[0]).toMatchObject({ orbitPathId: 'orb', orbitPhase: 0, moonOfGlobeId: null });
    expect(state.globes[0].orbitPhase).toBe(0.5);
  });

  it('only orbit templates can be ridden', () => {
    const before = base();
    expect(onSetGlobeOrbit(before, selection, 'g', 'box').state).toBe(before);
  });

  it('null takes the globe off and lets it grow', () => {
    const { state } = onSetGlobeOrbit(base(), selection, 'r1', null);
    expect(state.globes[0]).toMatchObject({ orbitPathId: null, shrunk: false });
  });
});

describe('docking', () => {
  it('docks at slot 0 by default and ends other bindings; null undocks', () => {
    const before = appState({
      globes: [globe('g', { attachedIconId: 'i', moonOfGlobeId: 'h' })],
      spacePorts: [port('p')],
    });
    const docked = onSetGlobeDock(before, 'g', 'p');
    expect(docked.globes[0]).toMatchObject({ dockedToPortId: 'p', dockSlot: 0, attachedIconId: null, moonOfGlobeId: null });
    const undocked = onSetGlobeDock(docked, 'g', null);
    expect(undocked.globes[0].dockedToPortId).toBeNull();
    expect(undocked.globes[0]).not.toHaveProperty('dockSlot');
  });
});

describe('globe edits', () => {
  it.each([
    ['  Ideas ', 'Ideas'],
    ['   ', 'Untitled'],
  ])('title %j is stored as %j', (title, expected) => {
    expect(onTitleChange(appState({ globes: [globe('g')] }), 'g', title).globes[0].title).toBe(expected);
  });

  it.each([
    [0, 3, ['b', 'c', 'd', 'a']],
    [3, 0, ['d', 'a', 'b', 'c']],
    [1, 1, null],
    [0, 4, null],
    [-1, 2, null],
  ])('reorder %i → %i', (from, to, expected) => {
    const before = appState({ globes: [globe('g', { cardIds: ['a', 'b', 'c', 'd'] })] });
    const state = onReorderCardsOnGlobe(before, 'g', from, to);
    if (expected === null) expect(state).toBe(before);
    else expect(state.globes[0].cardIds).toEqual(expected);
  });
});

describe('deleting globes and cubes', () => {
  const before = () =>
    appState({
      globes: [globe('g', { cardIds: ['a', 'b'] }), globe('m', { moonOfGlobeId: 'g' })],
      cubes: [cube('k', { cardIds: ['c'], moonOfGlobeId: 'g' })],
      orphanCardIds: ['z'],
      focusedGlobeId: 'g',
    });

  it.each([
    [false, ['z', 'a', 'b']],
    [true, ['z']],
  ])('a globe (delete cards: %s) leaves the tray %j, frees its moons and the focus', (deleteCards, tray) => {
    const state = deleteGlobe(before(), 'g', deleteCards);
    expect(state.globes.map((g) => g.id)).toEqual(['m']);
    expect(state.orphanCardIds).toEqual(tray);
    expect(state.globes[0].moonOfGlobeId).toBeNull();
    expect(state.cubes?.[0].moonOfGlobeId).toBeNull();
    expect(state.focusedGlobeId).toBeNull();
  });

  it.each([
    [false, ['z', 'c']],
    [true, ['z']],
  ])('a cube (delete cards: %s) leaves the tray %j', (deleteCards, tray) => {
    const state = deleteCube({ ...before(), focusedGlobeId: null, focusedCubeId: 'k' }, 'k', deleteCards);
    expect(state.cubes).toEqual([]);
    expect(state.orphanCardIds).toEqual(tray);
    expect(state.focusedCubeId).toBeNull();
  });
});
