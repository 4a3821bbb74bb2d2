import { describe, expect, it } from 'vitest';
import { appState, cube, globe, template } from './fixtures';
import {
  onTemplateArmResize,
  onTemplateDelete,
  onTemplateEndpointMove,
  onTemplateLayerToggle,
  onTemplateSetDates,
  onTemplateSetPopFill,
  onTemplateSetPopText,
  onTemplateSetTimer,
} from './templates';

describe('deleting an orbit', () => {
  it('sets its riders down on the ellipse at their phases, kept on the stage', () => {
    // rx = 440/2 − 8 = 212, ry = 280/2 − 8 = 132.
    const before = appState({
      templates: [template('orb', 'orbit', { x: 0.5, y: 0.5 }), template('edge', 'orbit', { x: 0.95, y: 0.05 })],
      globes: [
        globe('right', { orbitPathId: 'orb', orbitPhase: 0 }),
        globe('bottom', { orbitPathId: 'orb', orbitPhase: 0.25 }),
        globe('corner', { orbitPathId: 'edge', orbitPhase: 0.75 }),
        globe('free'),
      ],
      cubes: [cube('k', { orbitPathId: 'edge', orbitPhase: 0 })],
    });
    const first = onTemplateDelete(before, 'orb');
    expect(first.templates.map((t) => t.id)).toEqual(['edge']);
    expect(first.globes[0]).toMatchObject({ x: 0.5 + 212 / 1600, y: 0.5, orbitPathId: null });
    expect(first.globes[1].x).toBeCloseTo(0.5);
    expect(first.globes[1].y).toBeCloseTo(0.5 + 132 / 1000);
    expect(first.globes[3]).toBe(before.globes[3]);
    expect(first.cubes).toBe(before.cubes);

    const second = onTemplateDelete(first, 'edge');
    // Top of the ellipse lies above the stage: globes stop at 0.04; cubes may go to 0.02 but x stops at 0.96.
    expect(second.globes[2]).toMatchObject({ y: 0.04, orbitPathId: null });
    expect(second.globes[2].x).toBeCloseTo(0.95);
    expect(second.cubes?.[0]).toMatchObject({ x: 0.96, y: 0.05, orbitPathId: null });
  });

  it('a template that is not an orbit leaves globes alone', () => {
    const before = appState({ templates: [template('t', 'blank-box')], globes: [globe('g', { orbitPathId: 't' })] });
    const state = onTemplateDelete(before, 't');
    expect(state.templates).toEqual([]);
    expect(state.globes).toBe(before.globes);
  });
});

describe('x·y graph arms', () => {
  it.each([
    ['R', 300, { armR: 300, w: 600, h: 300 }],
    ['U', 40, { armU: 40, w: 300, h: 300 }],
    ['D', 210, { armD: 210, w: 300, h: 420 }],
  ] as const)('arm %s to %i', (arm, length, expected) => {
    const before = appState({ templates: [template('xy', 'xy-graph', { armL: 150, armR: 150, armU: 150, armD: 150, w: 300, h: 300 })] });
    expect(onTemplateArmResize(before, 'xy', arm, length).templates[0]).toMatchObject(expected);
  });

  it('counts missing arms as 150 and ignores other kinds', () => {
    const before = appState({ templates: [template('xy', 'xy-graph', { w: 1, h: 1 }), template('line', 'line')] });
    expect(onTemplateArmResize(before, 'xy', 'L', 100).templates[0]).toMatchObject({ armL: 100, w: 300, h: 300 });
    expect(onTemplateArmResize(before, 'line', 'L', 100)).toBe(before);
  });
});

describe('line ends', () => {
  it.each([
    { name: 'end 2 moved down-right', stored: { lineX1: -140, lineY1: 0, lineX2: 140, lineY2: 0 }, end: 2, to: [200, 50], w: 424, h: 124 },
    { name: 'end 1 moved up, other end missing', stored: {}, end: 1, to: [-20, -10], w: 304, h: 44 },
    { name: 'other end missing, arm fallback', stored: { armR: 60 }, end: 1, to: [-30, 0], w: 144, h: 24 },
  ] as const)('$name', ({ stored, end, to, w, h }) => {
    const before = appState({ templates: [template('ln', 'line', { ...stored, w: 280, h: 24 })] });
    const t = onTemplateEndpointMove(before, 'ln', end, to[0], to[1]).templates[0];
    expect(t).toMatchObject({ w, h, [`lineX${end}`]: to[0], [`lineY${end}`]: to[1] });
  });
});

describe('template fields', () => {
  it.each([
    [undefined, false],
    [true, false],
    [false, true],
  ])('layer toggle from %s gives %s', (inFront, expected) => {
    const before = appState({ templates: [template('t', 'blank-box', { inFront })] });
    expect(onTemplateLayerToggle(before, 't').templates[0].inFront).toBe(expected);
  });

  it.each([
    ['F0F', '#f0f'],
    ['#AbCdEf', '#abcdef'],
    ['12345', '#ffff00'],
    ['#ggg', '#ffff00'],
  ])('pop fill %j stores %j', (input, expected) => {
    const before = appState({ templates: [template('p', 'pop', { popFill: '#ffff00' })] });
    expect(onTemplateSetPopFill(before, 'p', input).templates[0].popFill).toBe(expected);
  });

  it('pop text: empty removes it; other kinds are ignored', () => {
    const before = appState({ templates: [template('p', 'pop', { popText: 'LOUD' }), template('b', 'blank-box')] });
    expect(onTemplateSetPopText(before, 'p', '').templates[0]).not.toHaveProperty('popText');
    expect(onTemplateSetPopText(before, 'b', 'x')).toBe(before);
  });

  it('dates: null removes the field', () => {
    const before = appState({ templates: [template('c', 'calendar-grid', { month: 3, year: 2024 })] });
    const t = onTemplateSetDates(before, 'c', 5, null).templates[0];
    expect(t.month).toBe(5);
    expect(t).not.toHaveProperty('year');
  });

  it('timer: merges only timer fields', () => {
    const before = appState({ templates: [template('t', 'timer', { timerTotalSec: 60, timerEndAt: 5 })] });
    const fields = { timerEndAt: null, x: 0.9 } as unknown as Parameters<typeof onTemplateSetTimer>[2];
    expect(onTemplateSetTimer(before, 't', fields).templates[0]).toMatchObject({ timerTotalSec: 60, timerEndAt: null, x: 0.5 });
  });
});
