import { describe, expect, it } from 'vitest';
import { emptyAppState } from '../state/appState';
import { shownCard } from './Overlays';

describe('shownCard', () => {
  const globe = { id: 'g', title: 'G', x: 0.5, y: 0.5, ringColor: '#fff', cardIds: ['onGlobe'] };
  const cube = { id: 'k', title: 'K', x: 0, y: 0, cardIds: ['onCube'], moonOfGlobeId: null, moonAngle0: 0, orbitPathId: null };
  const state = emptyAppState({ globes: [globe], cubes: [cube], orphanCardIds: ['inTray'] });

  // A card that left every list leaves no hidden open state behind (it held undo back).
  it.each([
    ['inTray', 'inTray'],
    ['onGlobe', 'onGlobe'],
    ['onCube', 'onCube'],
    ['deleted', null],
    [null, null],
  ])('opened %j shows %j', (opened, shown) => {
    expect(shownCard({ ...state, openedCardId: opened })).toBe(shown);
  });
});
