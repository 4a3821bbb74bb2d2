import { beforeEach, describe, expect, it, vi } from 'vitest';
import { balanceColumns, weightOf } from './balance';
import { cardTextBlocks, withoutForeignPictures } from './cardText';
import { cardData, readGroups } from './exporter';
import { cardBlock, fitFor, headlineOf } from './layout';
import { cardsCount, slugOf, stemDate } from './names';

beforeEach(() => {
  vi.spyOn(console, 'warn').mockImplementation(() => {});
});

describe('names', () => {
  it.each([
    ['Untitled card', 'untitled-card'],
    ['?!…', 'card'],
    ['  Hello,   World! 2026 ', 'hello-world-2026'],
    ['Café_au-lait', 'caf_au-lait'],
    ['x'.repeat(80), 'x'.repeat(60)],
  ])('%j → %s', (text, slug) => {
    expect(slugOf(text)).toBe(slug);
  });

  it('dates the stem locally with two-digit month and day', () => {
    expect(stemDate(new Date(2026, 8, 6, 23, 59))).toBe('2026-09-06');
    expect(cardsCount(1)).toBe('1 card');
    expect(cardsCount(0)).toBe('0 cards');
  });

  it.each([[undefined], [''], ['   '], [42]])('headline %j prints as "Untitled card"', (h) => {
    expect(headlineOf(h)).toBe('Untitled card');
  });
});

describe('drawing fit', () => {
  it.each([
    [undefined, 460],
    [0, 460],
    [221, 460],
    [222, 150],
    [400.9, 328],
    [600, 460],
  ])('room %s gives %i pt', (room, fit) => {
    expect(fitFor(room)).toBe(fit);
  });
});

describe('three columns', () => {
  it('weighs texts, lists and headings', () => {
    expect(weightOf('abcd')).toBe(4);
    expect(weightOf({ text: 'abc' })).toBe(3);
    expect(weightOf({ ul: ['ab', 'cd'] })).toBe(20);
    expect(weightOf({ text: 'T', style: ['html-h2'] })).toBe(31);
    expect(weightOf({ image: 'x'.repeat(1000) })).toBe(60);
  });

  it('closes a column once it reaches a third; the last takes the rest', () => {
    expect(balanceColumns(['aaaa', 'b', 'cccc', 'd', 'eeee'])).toEqual([['aaaa', 'b'], ['cccc', 'd'], ['eeee']]);
    expect(balanceColumns(['x'])).toEqual([['x'], [], []]);
    expect(balanceColumns(['a', 'b', 'c', 'd', 'e']).flat()).toEqual(['a', 'b', 'c', 'd', 'e']);
  });

  it('an empty column still holds a block, and no text prints the placeholder line', () => {
    const [, , text] = cardBlock({ id: 'c', headline: 'H', text: ['only'], alert: null }, null) as { columns?: { stack: unknown[] }[] }[];
    expect(text.columns?.map((c) => c.stack)).toEqual([['only'], [{ text: '' }], [{ text: '' }]]);
    expect(cardBlock({ id: 'c', headline: 'H', text: [], alert: null }, null)[2]).toMatchObject({ text: '(No text on this card)', italics: true });
  });
});

describe('card text', () => {
  it.each([
    ['<p>a <img src="x" onerror="alert(1)"> b</p>'],
    ['<p>a <img src="https://example.invalid/p.png"> b</p>'],
    ['<p>a <script>alert(1)</script> b</p>'],
  ])('%s converts without anything to load', (html) => {
    const blocks = cardTextBlocks(html, '[t]');
    const json = JSON.stringify(blocks);
    expect(json).not.toMatch(/image|https:|onerror|script/);
    expect(json).toContain('a ');
  });

  it('keeps inline PNG/JPEG pictures only', () => {
    expect(withoutForeignPictures('<img src="data:image/png;base64,AA=="><img src="data:image/svg+xml,x"><img src="blob:x">')).toBe('<img src="data:image/png;base64,AA==">');
  });

  it('falls back to the plain words when the converter fails, and prints nothing for an empty text', () => {
    const broken = () => {
      throw new Error('boom');
    };
    expect(cardTextBlocks('<p>Hello <b>there</b></p>', '[t]', broken)).toEqual([{ text: 'Hello there' }]);
    expect(console.warn).toHaveBeenCalledWith('[t] html conversion failed; using plain text:', expect.any(Error));
    expect(cardTextBlocks('<p><br></p>', '[t]')).toEqual([]);
  });
});

describe('stored app state', () => {
  it.each([
    [null, 0],
    ['not json', 0],
    ['[]', 0],
    ['{"globes": "x"}', 0],
    ['{"globes": [null, 3, {"id": "g", "title": 5, "cardIds": ["a", 7, {"__proto__": 1}]}]}', 1],
  ])('%j reads as %i globes without failing', (text, count) => {
    const groups = readGroups(text, '[t]');
    expect(groups.globes).toHaveLength(count);
    if (count) expect(groups.globes[0]).toEqual({ id: 'g', title: '', cardIds: ['a'] });
  });

  it('a badge needs both a valid moment and a known kind', () => {
    expect(cardData('c', { alertAt: '2030-01-02T00:00:00.000Z', alertKind: 'alert' }, '[t]').alert?.kind).toBe('alert');
    expect(cardData('c', { alertAt: 'garbage', alertKind: 'alert' }, '[t]').alert).toBeNull();
    expect(cardData('c', { alertAt: '2030-01-02T00:00:00.000Z' }, '[t]').alert).toBeNull();
  });
});
