import { describe, expect, it } from 'vitest';
import { appState, cube, globe } from '../state/ops/fixtures';
import { jumpHere } from './indexJump';
import { initialUi, type ShellUi } from './uiState';

const state = appState({ globes: [globe('g1', { cardIds: ['c1'] })], cubes: [cube('k1')] });
const ui = (pinned: boolean): ShellUi => ({
  ...initialUi({ viewMode: 'space', still: false, indexPinned: pinned }),
  indexOpen: true,
  mainView: 'globeGrid',
  selection: ['s1'],
});

describe('jumping from the Index within this universe', () => {
  it.each([
    [true, true],
    [false, false],
  ])('with the Index pinned=%s it stays open=%s', (pinned, open) => {
    const out = jumpHere(state, ui(pinned), { universeId: 'u', globeId: 'g1' });
    expect(out.ui.indexOpen).toBe(open);
  });

  it('focuses the globe, opens the card and leaves the grids', () => {
    const out = jumpHere(state, ui(false), { universeId: 'u', globeId: 'g1', cardId: 'c1' });
    expect(out.state).toMatchObject({ focusedGlobeId: 'g1', focusedCubeId: null, openedCardId: 'c1' });
    expect(out.ui.mainView).toBe('canvas');
    expect(out.ui.selection).toEqual([]);
  });

  it('focuses a cube and hands back a named mind map', () => {
    const out = jumpHere(state, ui(false), { universeId: 'u', cubeId: 'k1', mindMapKey: 'globe:g1' });
    expect(out.state.focusedCubeId).toBe('k1');
    expect(out.mindMapKey).toBe('globe:g1');
  });
});
