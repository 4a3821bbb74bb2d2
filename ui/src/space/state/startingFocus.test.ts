import { afterEach, expect, it } from 'vitest';
import { defaultAppState } from './appState';
import { applyStartingFocus, resetIndexJumpForTests, takeIndexJump } from './startingFocus';

afterEach(() => {
  resetIndexJumpForTests();
  sessionStorage.clear();
});

it('reads the pending jump once, removes it, and focuses what it names', () => {
  sessionStorage.setItem('lum-index-jump', JSON.stringify({ globeId: 'g1', cardId: 'c1', mindMapKey: 'globe:g1' }));
  const jump = takeIndexJump();
  expect(sessionStorage.getItem('lum-index-jump')).toBeNull();
  sessionStorage.setItem('lum-index-jump', JSON.stringify({ cubeId: 'k' }));
  expect(takeIndexJump()).toBe(jump);

  const s = applyStartingFocus(defaultAppState(), jump);
  expect([s.focusedGlobeId, s.focusedCubeId, s.openedCardId]).toEqual(['g1', null, 'c1']);
  expect(jump?.mindMapKey).toBe('globe:g1');
});

it.each([null, '{bad', '"text"'])('leaves everything unfocused for a jump of %j', (stored) => {
  if (stored !== null) sessionStorage.setItem('lum-index-jump', stored);
  const base = defaultAppState();
  expect(applyStartingFocus(base, takeIndexJump())).toBe(base);
});
