import { describe, expect, it } from 'vitest';
import {
  alertAtOf,
  alertIncomplete,
  alertInputOf,
  composeTime,
  NO_ALERT,
  pickDate,
  timeSelectors,
  toggleKind,
} from './alertTime';
import {
  addTag,
  drawingTextFromSvg,
  fieldsFromRecord,
  linkAddress,
  PRIOR_STAMP,
  ratioAt,
  recordPatch,
  showsDrawing,
  showsWriting,
  stampText,
  stepTextSize,
  zoomed,
} from './editorState';

describe('alert time', () => {
  it.each([
    ['', { hour: 9, minute: 0, meridiem: 'AM' }],
    ['00:30', { hour: 12, minute: 30, meridiem: 'AM' }],
    ['12:00', { hour: 12, minute: 0, meridiem: 'PM' }],
    ['13:58', { hour: 1, minute: 55, meridiem: 'PM' }],
    ['07:02', { hour: 7, minute: 0, meridiem: 'AM' }],
    ['23:33', { hour: 11, minute: 35, meridiem: 'PM' }],
  ])('%j shows as %j', (time, shown) => {
    expect(timeSelectors(time)).toEqual(shown);
  });

  it.each([
    [{ hour: 12, minute: 0, meridiem: 'AM' as const }, '00:00'],
    [{ hour: 12, minute: 5, meridiem: 'PM' as const }, '12:05'],
    [{ hour: 3, minute: 45, meridiem: 'PM' as const }, '15:45'],
  ])('%j is held as %s', (sel, time) => {
    expect(composeTime(sel)).toBe(time);
  });

  it('an alert without a time stores nothing; picking a date fills in 09:00', () => {
    const chosen = toggleKind(NO_ALERT, 'alert');
    expect(alertIncomplete(chosen)).toBe(true);
    expect(alertAtOf(chosen)).toBeUndefined();
    const dated = pickDate(chosen, '2026-03-04');
    expect(dated.time).toBe('09:00');
    expect(alertIncomplete(dated)).toBe(false);
    expect(alertAtOf(dated)).toBe(new Date(2026, 2, 4, 9, 0).toISOString());
    // A held time is never overwritten by a later date.
    expect(pickDate({ ...dated, time: '17:30' }, '2026-05-01').time).toBe('17:30');
    // Pressing the chosen kind again clears it, and with it the stored moment.
    expect(alertAtOf(toggleKind(dated, 'alert'))).toBeUndefined();
  });

  it('reads a stored moment back as its local date and time, and nonsense as none', () => {
    const at = new Date(2026, 0, 2, 0, 58).toISOString();
    expect(alertInputOf(at, 'highlight')).toEqual({ date: '2026-01-02', time: '00:58', kind: 'highlight' });
    expect(timeSelectors(alertInputOf(at, 'highlight').time)).toEqual({ hour: 12, minute: 55, meridiem: 'AM' });
    expect(alertInputOf('not a date', 'alert')).toEqual(NO_ALERT);
    expect(alertInputOf(at, undefined)).toEqual(NO_ALERT);
  });
});

describe('record fields', () => {
  it('writes every field, and an inactive alert and empty drawing text as absent', () => {
    const fields = fieldsFromRecord({ alertKind: 'alert', tags: [' a', 'a', '', 'b'] as string[] }, '');
    expect(fields.tags).toEqual(['a', 'b']);
    const patch = recordPatch({ ...fields, alert: { date: '', time: '', kind: 'alert' } });
    expect(patch).toEqual({
      headline: '',
      textHtml: '',
      textSize: 'md',
      tags: ['a', 'b'],
      searchPhrases: '',
      textPanelRatio: 1 / 3,
      alertAt: undefined,
      alertKind: undefined,
      drawingText: undefined,
    });
    expect(Object.keys(patch)).toHaveLength(9);
  });

  it('sanitises stored text on the way in and prefers the snapshot’s words', () => {
    const f = fieldsFromRecord({ textHtml: '<p>a<img src=x onerror=1></p>', drawingText: 'old' }, 'from svg');
    expect(f.textHtml).toBe('<p>a</p>');
    expect(f.drawingText).toBe('from svg');
    expect(fieldsFromRecord({ drawingText: 'old' }, '').drawingText).toBe('old');
  });

  it.each([
    [['x'], 'x', ['x']],
    [['x'], '   ', ['x']],
    [['x'], ' y ', ['x', 'y']],
    [['x'], 'X', ['x', 'X']],
  ])('adding to %j the text %j gives %j', (tags, text, out) => {
    expect(addTag(tags, text)).toEqual(out);
  });

  it('steps text sizes and stops at the ends', () => {
    expect(stepTextSize('sm', -1)).toBe('sm');
    expect(stepTextSize('sm', 1)).toBe('md');
    expect(stepTextSize('xl', 1)).toBe('xl');
  });

  it.each([
    ['', null],
    ['https://', null],
    ['  example.com/a ', 'https://example.com/a'],
    ['HTTP://x.org', 'HTTP://x.org'],
  ])('link text %j → %j', (text, address) => {
    expect(linkAddress(text)).toBe(address);
  });

  it('date stamps: a missing creation date says so', () => {
    expect(stampText(undefined)).toBe(PRIOR_STAMP);
    expect(stampText(Date.UTC(2026, 6, 1, 12, 5), 'en-US')).toMatch(/Jul 1, 2026/);
  });
});

describe('layout', () => {
  it('clamps the divider and hides each side at its edge', () => {
    expect(ratioAt(90, 100, 700)).toBe(0);
    expect(ratioAt(900, 100, 700)).toBe(1);
    expect(ratioAt(450, 100, 700)).toBeCloseTo(0.5);
    expect([showsWriting(0), showsWriting(0.03), showsDrawing(0.98), showsDrawing(0.97)]).toEqual([false, true, false, true]);
  });

  it('zoom stays between 0.6 and the largest scale that still fits', () => {
    const big = { width: 3000, height: 2000 };
    expect(zoomed(1, -10_000, big)).toBe(1.7);
    expect(zoomed(1, 10_000, big)).toBe(0.6);
    expect(zoomed(1, -10_000, { width: 910, height: 600 })).toBeCloseTo(1);
    expect(zoomed(1, -10_000, { width: 300, height: 300 })).toBe(0.6);
  });
});

describe('drawing text', () => {
  it('collects each distinct text of the snapshot once, in order', () => {
    const svg =
      '<svg xmlns="http://www.w3.org/2000/svg"><text>Plan  A</text><text><tspan>x</tspan></text>' +
      '<foreignObject><div xmlns="http://www.w3.org/1999/xhtml">Note</div></foreignObject><text>Plan A</text></svg>';
    expect(drawingTextFromSvg(svg)).toBe('Plan A x Note');
    expect(drawingTextFromSvg('<svg><text>broken &amp; <b>half</text>')).toBe('broken half');
    expect(drawingTextFromSvg(null)).toBe('');
  });
});
