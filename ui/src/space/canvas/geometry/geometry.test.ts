import { describe, expect, it } from 'vitest';
import { emptyAppState } from '../../state/appState';
import type { AppState, Globe, Template } from '../../state/types';
import { computeLayout } from './layout';
import { bandOutcome, unionRect } from './rects';
import { computeStage } from './stage';
import { chooseGlobeDrop, globeDropTargets, isRingPress, orbitHit, ringTarget } from './targets';

function state(partial: Partial<AppState>): AppState {
  return emptyAppState({ cubes: [], focusedCubeId: null, ...partial });
}

const globe = (id: string, x: number, y: number, extra: Partial<Globe> = {}): Globe => ({ id, title: id, x, y, ringColor: '#9298A3', cardIds: [], ...extra });

describe('stage', () => {
  it.each([
    // inner width, inner height, inset, scale, stage width, stage height
    [1200, 856, 0, 0.75, 1600, 1066.667],
    [1480, 856, 280, 0.75, 1600, 1066.667],
    [2400, 1200, 0, 1, 2400, 1144],
    [1600, 556, 0, 0.5, 3200, 1000],
  ])('%i × %i with inset %i', (w, h, inset, s, sw, sh) => {
    const stage = computeStage(w, h, inset);
    expect(stage.scale).toBeCloseTo(s, 6);
    expect(stage.width).toBeCloseTo(sw, 2);
    expect(stage.height).toBeCloseTo(sh, 2);
  });

  it.each([
    [0, 0],
    [280, 856],
    [1200, 56],
  ])('a degenerate window %i × %i falls back to 1600 × 1000 at scale 1', (w, h) => {
    expect(computeStage(w, h, w === 280 ? 280 : 0)).toMatchObject({ scale: 1, width: 1600, height: 1000 });
  });
});

describe('orbit hit test', () => {
  const orbit: Template = { id: 't', kind: 'orbit', x: 0.5, y: 0.5, w: 440, h: 280 };
  const stage = { width: 1600, height: 1000, scale: 1 };
  // Ellipse centred at (800, 500) with radii 212 × 132.
  it.each([
    [{ x: 1012, y: 500 }, 0],
    [{ x: 800, y: 632 }, 0.25],
    [{ x: 588, y: 500 }, 0.5],
    [{ x: 800, y: 368 }, 0.75],
    [{ x: 800, y: 632 + 27.5 }, 0.25],
    [{ x: 800, y: 632 - 27 }, 0.25],
    [{ x: 800, y: 632 + 29 }, null],
    // Along the long axis the offset is scaled by ry / rx: 40 units out counts as about 25.
    [{ x: 1012 + 40, y: 500 }, 0],
    [{ x: 1012 + 50, y: 500 }, null],
    [{ x: 800, y: 500 }, null],
  ])('pointer %o gives phase %s', (p, phase) => {
    const got = orbitHit(orbit, stage, p);
    if (phase === null) expect(got).toBeNull();
    else expect(got).toBeCloseTo(phase, 6);
  });

  it('measures the 28 px on screen, not in stage units', () => {
    // At scale 0.5 a point 40 units below the ellipse is 20 px away: a hit.
    expect(orbitHit(orbit, { width: 1600, height: 1000, scale: 0.5 }, { x: 800, y: 672 })).toBeCloseTo(0.25, 6);
    expect(orbitHit(orbit, { width: 1600, height: 1000, scale: 1 }, { x: 800, y: 672 })).toBeNull();
  });
});

describe('ring test', () => {
  const stage = { scale: 1, width: 1600, height: 1000 };
  it.each([
    [81, false],
    [82, true],
    [110, true],
    [135, true],
    [136, false],
  ])('a pointer %i units from the host centre is on the rings: %s', (d, hit) => {
    const s = state({ globes: [globe('host', 0.5, 0.5), globe('moving', 0.1, 0.1)] });
    const got = ringTarget(s, computeLayout(s, stage), { x: 800 + d, y: 500 }, 'moving');
    expect(got !== null).toBe(hit);
  });

  it.each([
    ['hidden rings', { ringsVisible: false }],
    ['shrunk', { shrunk: true }],
  ])('a host with %s takes no moons', (_label, extra) => {
    const s = state({ globes: [globe('host', 0.5, 0.5, extra), globe('moving', 0.1, 0.1)] });
    expect(ringTarget(s, computeLayout(s, stage), { x: 900, y: 500 }, 'moving')).toBeNull();
  });

  it('gives the angle of the pointer around the host', () => {
    const s = state({ globes: [globe('host', 0.5, 0.5), globe('moving', 0.1, 0.1)] });
    expect(ringTarget(s, computeLayout(s, stage), { x: 800, y: 600 }, 'moving')?.angle).toBeCloseTo(Math.PI / 2, 6);
  });
});

describe('globe drop choice', () => {
  it('a port slot wins over a ring under the same pointer', () => {
    const stage = { scale: 1, width: 1600, height: 1000 };
    // A port at (800, 500): slot 2's point is 75 units down-right. A host globe 100 units right of it.
    const slot2 = { x: 800 + 75 * Math.SQRT1_2, y: 500 + 75 * Math.SQRT1_2 };
    const s = state({
      spacePorts: [{ id: 'p', x: 0.5, y: 0.5 }],
      globes: [globe('host', (slot2.x + 100) / 1600, slot2.y / 1000), globe('moving', 0.1, 0.1)],
    });
    const targets = globeDropTargets(s, computeLayout(s, stage), stage, slot2, 'moving');
    expect(targets.ring?.hostId).toBe('host');
    expect(chooseGlobeDrop(targets)).toEqual({ kind: 'dock', portId: 'p', slot: 2 });
  });

  it('a slot held by another globe is not offered', () => {
    const stage = { scale: 1, width: 1600, height: 1000 };
    const slot2 = { x: 800 + 75 * Math.SQRT1_2, y: 500 + 75 * Math.SQRT1_2 };
    const s = state({
      spacePorts: [{ id: 'p', x: 0.5, y: 0.5 }],
      globes: [globe('docked', 0.2, 0.2, { dockedToPortId: 'p', dockSlot: 2 }), globe('moving', 0.1, 0.1)],
    });
    expect(globeDropTargets(s, computeLayout(s, stage), stage, slot2, 'moving').slot?.slot).not.toBe(2);
  });
});

describe('ring press', () => {
  it.each([
    [{ x: 100, y: 0 }, true],
    [{ x: -90, y: 40 }, true],
    [{ x: 90, y: 50 }, false],
    [{ x: 60, y: 0 }, false],
  ])('a press at %o from a gallery globe centre is a ring press: %s', (p, ring) => {
    expect(isRingPress(p, { x: 0, y: 0 }, 75)).toBe(ring);
  });
});

describe('rubber band and selection box', () => {
  it.each([
    [false, 300, 300, 'clear'],
    [true, 15, 200, 'clear'],
    [true, 200, 19, 'clear'],
    [true, 20, 20, 'select'],
  ] as const)('moved %s, %i × %i px: %s', (moved, w, h, outcome) => {
    expect(bandOutcome(moved, w, h)).toBe(outcome);
  });

  it('the box is the union grown by 14 on every side', () => {
    expect(
      unionRect(
        [
          { left: 0, top: 0, right: 10, bottom: 10 },
          { left: 50, top: -5, right: 60, bottom: 5 },
        ],
        14,
      ),
    ).toEqual({ left: -14, top: -19, right: 74, bottom: 24 });
    expect(unionRect([], 14)).toBeNull();
  });
});
