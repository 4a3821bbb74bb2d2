import { describe, expect, it } from 'vitest';
import { template } from '../state/ops/fixtures';
import { hourLabel, nowFraction } from './dayStrip';
import { boxOf, hexOr, popFillOf, popFontSize, popTextColourOf } from './fields';
import { formatRemaining, isFlashing, remainingSec, setFields, switchDisabled, switchFields, timerFontSize } from './timerRules';
import { gapAt, insertAfter, itemsOf, moved, removeEmpty, toggled } from './todoRules';

const NOW = 1_800_000_000_000;
const timer = (parts: object) => template('t', 'timer', { w: 180, h: 180, ...parts });

describe('pop colours', () => {
  it.each([
    ['#F0F', '#ff00ff'],
    ['#BE00FE', '#be00fe'],
    [undefined, '#ffff00'],
    ['yellow', '#ffff00'],
    ['#12345', '#ffff00'],
    [42, '#ffff00'],
  ])('fill %s draws %s', (popFill, out) => {
    expect(popFillOf(template('p', 'pop', { popFill: popFill as string }))).toBe(out);
  });

  it.each([
    ['white', '#ffffff'],
    ['red', '#e63329'],
    [undefined, '#15171c'],
    ['__proto__', '#15171c'],
    ['constructor', '#15171c'],
  ])('text colour %s draws %s', (name, out) => {
    expect(popTextColourOf(template('p', 'pop', { popTextColor: name as 'red' }))).toBe(out);
  });

  it.each([[60, 12], [200, 22], [400, 44]])('a pop %i wide writes at %i', (w, size) => {
    expect(popFontSize(w)).toBe(size);
  });

  it('keeps odd stored numbers and colours out of drawing', () => {
    expect(hexOr('#abc', '#000000')).toBe('#aabbcc');
    expect(hexOr('url(javascript:1)', '#000000')).toBe('#000000');
    expect(boxOf(template('x', 'blank-box', { w: Number.NaN, h: -5 }), { w: 440, h: 280 })).toEqual({ w: 440, h: 280 });
  });
});

describe('the timer', () => {
  it.each([
    ['running with 60.4 s left', { timerEndAt: NOW + 60_400 }, 61, '1:01'],
    ['ended 25 s ago', { timerEndAt: NOW - 25_000 }, 0, '0:00'],
    ['paused', { timerEndAt: null, timerRemainingSec: 95 }, 95, '1:35'],
    ['set to an hour and a bit', { timerTotalSec: 3725 }, 3725, '1:02:05'],
    ['stored with text for its total', { timerTotalSec: 'ten' }, 0, '0:00'],
    ['stored with NaN for its end', { timerEndAt: Number.NaN, timerTotalSec: 30 }, 30, '0:30'],
  ])('%s shows %i seconds as %s', (_n, parts, sec, text) => {
    const t = timer(parts);
    expect(remainingSec(t, NOW)).toBe(sec);
    expect(formatRemaining(remainingSec(t, NOW))).toBe(text);
  });

  it.each([
    [-1_000, true],
    [-19_999, true],
    [-20_000, false],
    [-25_000, false],
    [5_000, false],
  ])('ended %i ms ago: flashing %s', (offset, flashing) => {
    expect(isFlashing(timer({ timerEndAt: NOW + offset }), NOW)).toBe(flashing);
  });

  it.each([
    ['pausing at 60.4 s left', { timerEndAt: NOW + 60_400 }, { timerEndAt: null, timerRemainingSec: 61 }],
    ['starting from a pause', { timerRemainingSec: 30, timerTotalSec: 90 }, { timerEndAt: NOW + 30_000, timerRemainingSec: null }],
    ['starting after a pause at 0', { timerRemainingSec: 0, timerTotalSec: 90 }, { timerEndAt: NOW + 90_000, timerRemainingSec: null }],
    ['starting fresh', { timerTotalSec: 90 }, { timerEndAt: NOW + 90_000, timerRemainingSec: null }],
    ['switching a finished one', { timerEndAt: NOW - 1, timerTotalSec: 90 }, { timerEndAt: null, timerRemainingSec: null }],
    ['starting one with no time set', { timerTotalSec: 0 }, null],
  ])('%s', (_n, parts, fields) => {
    expect(switchFields(timer(parts), NOW)).toEqual(fields);
  });

  it('the switch is off limits only when idle with nothing set', () => {
    expect(switchDisabled(timer({ timerTotalSec: 0 }), NOW)).toBe(true);
    expect(switchDisabled(timer({ timerTotalSec: 0, timerEndAt: NOW - 5 }), NOW)).toBe(false);
    expect(switchDisabled(timer({ timerTotalSec: 5 }), NOW)).toBe(false);
  });

  it.each([
    [['10', '59', '59'], 36000],
    [['0', '1', '30'], 90],
    [['x', '', '7'], 7],
    [['-3', '99', '0'], 3540],
    [['1.5', '0', '0'], 5400],
    [['1e9', '0', '0'], 36000],
  ] as const)('Set %j stores %i seconds', ([h, m, s], total) => {
    expect(setFields(h, m, s)).toEqual({ timerTotalSec: total, timerEndAt: null, timerRemainingSec: null });
  });

  it.each([[200, 59, 44], [200, 3600, 34], [40, 10, 14]])('a %i disc showing %i s writes at %i', (d, sec, size) => {
    expect(timerFontSize(d, sec)).toBe(size);
  });
});

describe('the to-do list', () => {
  const a = { id: 'a', text: 'one', done: false };
  const b = { id: 'b', text: '', done: false };
  const c = { id: 'c', text: 'three', done: true };

  it('shows one empty placeholder for an empty or broken list and drops junk items', () => {
    expect(itemsOf([])).toHaveLength(1);
    expect(itemsOf('nope')).toHaveLength(1);
    expect(itemsOf([a, null, { id: 5 }, { id: 'x', text: 7 }])).toEqual([a]);
  });

  it('Backspace on the only item is refused', () => {
    expect(removeEmpty([b], 'b')).toBeNull();
  });

  it.each([
    ['a middle item', [a, b, c], 'b', ['a', 'c'], 'a'],
    ['the first item', [b, a, c], 'b', ['a', 'c'], 'a'],
  ])('Backspace in %s edits the one before (or the new first)', (_n, items, id, left, focus) => {
    const out = removeEmpty(items, id);
    expect(out?.items.map((i) => i.id)).toEqual(left);
    expect(out?.focus).toBe(focus);
  });

  it('Enter inserts an empty item after the current one', () => {
    const out = insertAfter([a, c], 'a', 'n');
    expect(out.items.map((i) => i.id)).toEqual(['a', 'n', 'c']);
    expect(out.id).toBe('n');
  });

  it('checking toggles only that item', () => {
    expect(toggled([a, c], 'c')).toEqual([a, { ...c, done: false }]);
  });

  it.each([
    [0, 3, ['b', 'c', 'a']],
    [0, 2, ['b', 'a', 'c']],
    [2, 0, ['c', 'a', 'b']],
    [1, 1, ['a', 'b', 'c']],
    [1, 2, ['a', 'b', 'c']],
  ])('moving item %i to gap %i', (f, g, ids) => {
    expect(moved([a, b, c], f, g).map((i) => i.id)).toEqual(ids);
  });

  it.each([[5, 0], [15, 1], [45, 3]])('a pointer at y %i is at gap %i', (y, g) => {
    expect(gapAt([10, 20, 30], y)).toBe(g);
  });
});

describe('the Today ruler', () => {
  it.each([
    [6, '6', 'am'],
    [12, '12', 'pm'],
    [13, '1', 'pm'],
    [22, '10', 'pm'],
  ])('hour %i reads %s %s', (h, hour, half) => {
    expect(hourLabel(h)).toEqual({ hour, half });
  });

  it.each([
    [5, 59, null],
    [6, 0, 0],
    [14, 0, 0.5],
    [22, 0, 1],
    [22, 1, null],
  ])('at %i:%i the NOW line sits at %s', (h, m, f) => {
    expect(nowFraction(new Date(2026, 0, 5, h, m))).toBe(f);
  });
});
