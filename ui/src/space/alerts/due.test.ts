import { describe, expect, it } from 'vitest';
import type { CardMeta } from '../../cards/meta/types';
import type { Cube, Globe } from '../state/types';
import { parseAlertAt } from './alertTime';
import { alertOf, alertRows, computeAlerts, countLabel, popoverPlace, type AlertLookup } from './due';

const NOW = Date.UTC(2026, 11, 15, 12, 0, 0);
const PAST = '2026-12-15T11:00:00.000Z';
const FUTURE = '2026-12-15T13:00:00.000Z';

const globe = (id: string, cardIds: string[], title = `G ${id}`): Globe => ({ id, title, x: 0.5, y: 0.5, ringColor: '#fff', cardIds });
const cube = (id: string, cardIds: string[], title = ''): Cube => ({ id, title, x: 0.2, y: 0.2, cardIds, moonOfGlobeId: null, moonAngle0: 0, orbitPathId: null });

function lookup(records: Record<string, CardMeta>): AlertLookup {
  return (id) => alertOf(records[id]);
}

describe('parseAlertAt', () => {
  it.each([
    ['2026-12-15T11:00:00.000Z', Date.UTC(2026, 11, 15, 11)],
    ['2026-12-15T11:00Z', Date.UTC(2026, 11, 15, 11)],
    ['2026-12-15T12:30:00+01:30', Date.UTC(2026, 11, 15, 11)],
    ['2026-12-15T06:00:00-0500', Date.UTC(2026, 11, 15, 11)],
    ['2024-02-29T00:00:00Z', Date.UTC(2024, 1, 29)],
    ['0099-01-01T00:00:00Z', Date.parse('0099-01-01T00:00:00Z')],
  ])('%s parses', (text, expected) => expect(parseAlertAt(text)).toBe(expected));

  it('reads a date-time without offset as local time', () => {
    expect(parseAlertAt('2026-12-15T09:05')).toBe(new Date(2026, 11, 15, 9, 5).getTime());
  });

  it.each([
    ['tomorrow'],
    [''],
    ['2026-12-15'],
    ['2026-12-15 11:00:00Z'],
    ['2026-13-01T00:00:00Z'],
    ['2025-02-29T00:00:00Z'],
    ['2026-12-15T24:00:00Z'],
    ['2026-12-15T11:60:00Z'],
    ['2026-12-15T11:00:00+25:00'],
    ['Tue Dec 15 2026 11:00:00 GMT+0000'],
    ['1734260400000'],
    [`2026-12-15T11:00:00.${'9'.repeat(5000)}Z`],
    [42],
    [null],
    [{ toString: () => PAST }],
  ])('%j is no moment', (text) => expect(parseAlertAt(text)).toBeNull());
});

describe('alertOf', () => {
  it.each([
    [{ alertAt: PAST, alertKind: 'alert' }, { at: Date.parse(PAST), kind: 'alert' }],
    [{ alertAt: 'soon', alertKind: 'highlight' }, { at: null, kind: 'highlight' }],
    [{ alertAt: PAST }, null],
    [{ alertAt: PAST, alertKind: 'urgent' }, null],
    [{ alertKind: 'alert' }, null],
    [undefined, null],
  ])('%j → %j', (record, expected) => expect(alertOf(record as CardMeta | undefined)).toEqual(expected));
});

describe('computeAlerts', () => {
  it('a globe with one due highlight and one due alert is red and counted once, as an alert', () => {
    const globes = [globe('g1', ['h', 'a'])];
    const snap = computeAlerts(
      globes,
      [],
      lookup({ h: { alertAt: PAST, alertKind: 'highlight' }, a: { alertAt: PAST, alertKind: 'alert' } }),
      NOW,
    );
    expect(snap.states.get('g1')).toBe('alert');
    expect(snap.counts).toEqual({ alert: 1, highlight: 0 });
    expect(alertRows(globes, [], snap.due).map((r) => `${r.cardId}:${r.kind}`)).toEqual(['a:alert', 'h:highlight']);
  });

  it.each([
    ['unparsable moment', { alertAt: 'next tuesday', alertKind: 'alert' }, undefined],
    ['future moment', { alertAt: FUTURE, alertKind: 'alert' }, undefined],
    ['exactly now', { alertAt: new Date(NOW).toISOString(), alertKind: 'alert' }, 'alert'],
    ['due highlight', { alertAt: PAST, alertKind: 'highlight' }, 'highlight'],
    ['no kind', { alertAt: PAST }, undefined],
  ])('%s', (_n, record, state) => {
    const snap = computeAlerts([globe('g1', ['c'])], [], lookup({ c: record as CardMeta }), NOW);
    expect(snap.states.get('g1')).toBe(state);
  });

  it('lists alert rows first, then highlight rows, each in globe then cube order', () => {
    const records: Record<string, CardMeta> = {
      a: { alertAt: PAST, alertKind: 'highlight' },
      b: { alertAt: PAST, alertKind: 'alert' },
      c: { alertAt: PAST, alertKind: 'alert' },
      d: { alertAt: PAST, alertKind: 'highlight' },
      e: { alertAt: FUTURE, alertKind: 'alert' },
    };
    const globes = [globe('g1', ['a', 'e']), globe('g2', ['b'], '')];
    const cubes = [cube('k1', ['c', 'd'])];
    const snap = computeAlerts(globes, cubes, lookup(records), NOW);
    expect(alertRows(globes, cubes, snap.due).map((r) => [r.cardId, r.hostKind, r.hostId, r.hostTitle, r.kind])).toEqual([
      ['b', 'globe', 'g2', '', 'alert'],
      ['c', 'cube', 'k1', '', 'alert'],
      ['a', 'globe', 'g1', 'G g1', 'highlight'],
      ['d', 'cube', 'k1', '', 'highlight'],
    ]);
    expect(snap.counts).toEqual({ alert: 2, highlight: 1 });
    expect([...snap.due.alertCardIds]).toEqual(['b', 'c']);
    expect([...snap.due.highlightCardIds]).toEqual(['a', 'd']);
  });
});

it.each([
  [1, 'alert', '1 alert'],
  [2, 'alert', '2 alerts'],
  [1, 'highlight', '1 highlight'],
  [3, 'highlight', '3 highlights'],
] as const)('countLabel(%i, %s) = %s', (n, kind, text) => expect(countLabel(n, kind)).toBe(text));

describe('popoverPlace', () => {
  it.each([
    ['(10, 700) with one row in 1280 × 800', 10, 700, 1, 1280, 800, { left: 12, top: 632 }],
    ['near the right edge', 1270, 400, 2, 1280, 800, { left: 948, top: 276 }],
    ['near the top', 600, 60, 3, 1280, 800, { left: 450, top: 56 }],
    ['near the bottom', 600, 795, 1, 1280, 800, { left: 450, top: 680 }],
  ])('%s', (_n, x, y, rows, w, h, expected) => expect(popoverPlace(x, y, rows, w, h)).toEqual(expected));
});
