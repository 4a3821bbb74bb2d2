import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { KEY_TIMER_REGISTRY } from '../../../storage/keys';
import type { Template } from '../../state/types';
import { alarmPlan } from './alarmPlan';
import { doneChips, keepRegistry, parseRegistry, ringSeconds, type RegistryEntry } from './registry';
import { kvRegistry, type RegistryIo } from './registryStore';
import { createRinger } from './ringer';

const NOW = new Date(2026, 2, 18, 10, 0, 0).getTime();
const entry = (over: Partial<RegistryEntry>): RegistryEntry => ({ universeId: 'A', universeName: 'Alpha', templateId: 'tm1', endAt: NOW, dismissed: false, ...over });
const timer = (id: string, timerEndAt: number | null): Template => ({ id, kind: 'timer', x: 0.5, y: 0.5, w: 160, h: 160, timerTotalSec: 60, timerEndAt });

function memoryIo(initial: RegistryEntry[] = [], failWrites = false): RegistryIo & { stored: RegistryEntry[]; writes: number } {
  const io = {
    stored: initial,
    writes: 0,
    read: () => io.stored.map((e) => ({ ...e })),
    write(entries: readonly RegistryEntry[]) {
      io.writes++;
      if (failWrites) return false;
      io.stored = entries.map((e) => ({ ...e }));
      return true;
    },
  };
  return io;
}

describe('reading the registry', () => {
  it.each([
    ['not an array', { a: 1 }, 0],
    ['garbage text', 'x', 0],
    ['null', null, 0],
    ['entry without a template', [{ universeId: 'A', endAt: 1 }], 0],
    ['end that is not a number', [{ universeId: 'A', templateId: 't', endAt: '1' }], 0],
    ['prototype keys', [JSON.parse('{"__proto__":{"x":1},"universeId":"A","templateId":"t","endAt":5}')], 1],
    ['huge id', [{ universeId: 'A'.repeat(100_000), templateId: 't', endAt: 5 }], 0],
    ['deep nesting in a field', [{ universeId: 'A', templateId: 't', endAt: 5, dismissed: [[[[[true]]]]] }], 1],
  ])('%s', (_, value, n) => {
    const r = parseRegistry(value);
    expect(r).toHaveLength(n);
    for (const e of r) expect(Object.keys(e).sort()).toEqual(['dismissed', 'endAt', 'templateId', 'universeId', 'universeName']);
  });

  it('names a universe without a name "Untitled" and caps the number of entries', () => {
    expect(parseRegistry([{ universeId: 'A', templateId: 't', endAt: 5 }])[0].universeName).toBe('Untitled');
    expect(parseRegistry(Array.from({ length: 5000 }, (_, i) => ({ universeId: 'A', templateId: `t${i}`, endAt: 5 })))).toHaveLength(500);
  });
});

describe('keeping the registry', () => {
  const ids = new Set(['A', 'B', 'C']);
  it.each([
    ['keeps other universes ending in the future', [entry({ universeId: 'B', endAt: NOW + 5000 })], ids, ['B:tm1']],
    ['drops other universes ended an hour ago', [entry({ universeId: 'B', endAt: NOW - 3_600_000 })], ids, []],
    ['keeps one ended 59 minutes ago', [entry({ universeId: 'B', endAt: NOW - 3_540_000 })], ids, ['B:tm1']],
    ['drops entries of deleted universes', [entry({ universeId: 'Z' }), entry({ universeId: 'B' })], ids, ['B:tm1']],
    ['keeps every universe while the list is unknown', [entry({ universeId: 'Z' })], null, ['Z:tm1']],
    ['replaces the active universe entries by its templates', [entry({ universeId: 'A', templateId: 'gone' })], ids, []],
  ])('%s', (_, entries, universeIds, expected) => {
    const r = keepRegistry({ entries, templates: [], universeId: 'A', universeName: 'Alpha', universeIds, now: NOW });
    expect(r.map((e) => `${e.universeId}:${e.templateId}`)).toEqual(expected);
  });

  it('writes running and recently ended timers after the kept entries, keeping a dismissal only for the same end', () => {
    const r = keepRegistry({
      entries: [entry({ templateId: 'done', endAt: NOW - 1000, dismissed: true }), entry({ templateId: 'moved', endAt: NOW - 1000, dismissed: true }), entry({ universeId: 'B' })],
      templates: [timer('done', NOW - 1000), timer('moved', NOW + 60_000), timer('idle', null), timer('old', NOW - 3_600_000)],
      universeId: 'A',
      universeName: '',
      universeIds: null,
      now: NOW,
    });
    expect(r.map((e) => [e.universeId, e.templateId, e.dismissed, e.universeName])).toEqual([
      ['B', 'tm1', false, 'Alpha'],
      ['A', 'done', true, 'Untitled'],
      ['A', 'moved', false, 'Untitled'],
    ]);
  });
});

describe('ringing and chips', () => {
  it.each([
    [0, 20],
    [15_000, 5],
    [19_600, 1],
    [400, 20],
  ])('a timer that ended %i ms ago rings for %i s', (ago, seconds) => {
    expect(ringSeconds(NOW - ago, NOW)).toBe(seconds);
  });

  it('rings two timers ending together in different universes once each', () => {
    const io = memoryIo([entry({ universeId: 'A' }), entry({ universeId: 'B' })]);
    const alarm = { ring: vi.fn(), stop: vi.fn() };
    let now = NOW;
    const ringer = createRinger({ io, alarm, now: () => now, universeId: 'A' });
    ringer.tick();
    now += 1000;
    ringer.tick();
    now += 1000;
    ringer.tick();
    expect(alarm.ring.mock.calls).toEqual([[20], [20]]);
  });

  it('rings a timer that ended 15 s before the window opened for the remaining 5 s, and not one ended 21 s before', () => {
    const io = memoryIo([entry({ universeId: 'B', endAt: NOW - 15_000 }), entry({ universeId: 'C', endAt: NOW - 21_000 })]);
    const alarm = { ring: vi.fn(), stop: vi.fn() };
    createRinger({ io, alarm, now: () => NOW, universeId: 'A' }).tick();
    expect(alarm.ring.mock.calls).toEqual([[5]]);
  });

  it('shows chips for other universes only, replaces the list only when it changed, and dismissal sticks', () => {
    const io = memoryIo([entry({ universeId: 'A' }), entry({ universeId: 'B', universeName: 'Beta', endAt: NOW - 5000 }), entry({ universeId: 'C', endAt: NOW + 5000 })]);
    const alarm = { ring: vi.fn(), stop: vi.fn() };
    const ringer = createRinger({ io, alarm, now: () => NOW, universeId: 'A' });
    const seen = vi.fn();
    ringer.subscribe(seen);
    ringer.tick();
    ringer.tick();
    expect(ringer.chips().map((e) => e.universeName)).toEqual(['Beta']);
    expect(seen).toHaveBeenCalledTimes(1);
    ringer.dismiss(ringer.chips()[0]);
    expect(ringer.chips()).toEqual([]);
    expect(io.stored.find((e) => e.universeId === 'B')?.dismissed).toBe(true);
    expect(alarm.stop).toHaveBeenCalled();
    expect(doneChips(io.stored, 'A', NOW)).toEqual([]);
  });

  it('stops the sound once no entry is ringing after keeping (a paused timer leaves the registry)', () => {
    const io = memoryIo([entry({ endAt: NOW - 2000 })]);
    const alarm = { ring: vi.fn(), stop: vi.fn() };
    const ringer = createRinger({ io, alarm, now: () => NOW, universeId: 'A' });
    ringer.keep({ templates: [timer('tm1', NOW - 2000)], universeName: 'Alpha', universeIds: null });
    expect(alarm.stop).not.toHaveBeenCalled();
    ringer.keep({ templates: [timer('tm1', null)], universeName: 'Alpha', universeIds: null });
    expect(alarm.stop).toHaveBeenCalledTimes(1);
    expect(io.stored).toEqual([]);
  });

  it('does not write when nothing changed', () => {
    const io = memoryIo([entry({ endAt: NOW + 9000 })]);
    const ringer = createRinger({ io, alarm: { ring: vi.fn(), stop: vi.fn() }, now: () => NOW, universeId: 'A' });
    ringer.keep({ templates: [timer('tm1', NOW + 9000)], universeName: 'Alpha', universeIds: null });
    expect(io.writes).toBe(0);
  });
});

describe('the registry key under a failing store', () => {
  let warn: { mock: { calls: unknown[][] } };
  beforeEach(() => {
    localStorage.clear();
    warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
  });
  afterEach(() => {
    vi.restoreAllMocks();
    localStorage.clear();
  });

  it('leaves the stored registry exactly as it was and says so when a write runs out of space', () => {
    const before = JSON.stringify([entry({ universeId: 'B', endAt: NOW + 1000 })]);
    localStorage.setItem(KEY_TIMER_REGISTRY, before);
    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new DOMException('full', 'QuotaExceededError');
    });
    const alarm = { ring: vi.fn(), stop: vi.fn() };
    const ringer = createRinger({ io: kvRegistry, alarm, now: () => NOW, universeId: 'A' });
    ringer.keep({ templates: [timer('tm1', NOW + 60_000)], universeName: 'Alpha', universeIds: null });
    expect(localStorage.getItem(KEY_TIMER_REGISTRY)).toBe(before);
    expect(warn.mock.calls.some((c) => String(c[0]).startsWith('[timerAlarm] registry write failed:'))).toBe(true);
  });

  it('a dismissal that cannot be written still removes the chip here and keeps the stored value intact', () => {
    const before = JSON.stringify([entry({ universeId: 'B', endAt: NOW - 1000 })]);
    localStorage.setItem(KEY_TIMER_REGISTRY, before);
    const ringer = createRinger({ io: kvRegistry, alarm: { ring: vi.fn(), stop: vi.fn() }, now: () => NOW, universeId: 'A' });
    ringer.tick();
    expect(ringer.chips()).toHaveLength(1);
    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new DOMException('full', 'QuotaExceededError');
    });
    ringer.dismiss(ringer.chips()[0]);
    expect(ringer.chips()).toEqual([]);
    expect(localStorage.getItem(KEY_TIMER_REGISTRY)).toBe(before);
  });

  it('reads an unreadable value as empty', () => {
    localStorage.setItem(KEY_TIMER_REGISTRY, '{nope');
    expect(kvRegistry.read()).toEqual([]);
  });
});

describe('alarm plan', () => {
  it.each([
    [1, 4, 1.2],
    [5, 20, 5.2],
    [20, 80, 20.2],
    [60, 80, 20.2],
    [0, 4, 1.2],
  ])('%i s: %i beeps, ends at %f s', (seconds, count, endsAt) => {
    const p = alarmPlan(seconds);
    expect(p.beeps).toHaveLength(count);
    expect(p.endsAt).toBeCloseTo(endsAt, 9);
  });

  it('alternates 1245 and 1175 Hz by second with a raised third beep and a low 392 Hz one', () => {
    const p = alarmPlan(2);
    expect(p.beeps.map((b) => [+b.at.toFixed(2), +b.freq.toFixed(3), b.dur])).toEqual([
      [0, 1245, 0.07],
      [0.14, 1245, 0.07],
      [0.28, 1662.075, 0.07],
      [0.55, 392, 0.16],
      [1, 1175, 0.07],
      [1.14, 1175, 0.07],
      [1.28, 1568.625, 0.07],
      [1.55, 392, 0.16],
    ]);
  });
});
