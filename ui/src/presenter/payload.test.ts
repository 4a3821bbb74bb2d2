import { describe, expect, it } from 'vitest';
import { buildSlidesFromCards, cleanSvg, parsePayload, PRESENTER_MAX_SLIDES, type Slide } from './payload';
import { sanitize } from './page/slide';

const slide = (i: number): Slide => ({ title: `Card ${i}`, textHtml: `<p>${i}</p>`, textPlain: String(i), svg: '' });

describe('slides from cards', () => {
  it.each([
    [0, 0],
    [1, 1],
    [30, 30],
    [31, 30],
    [100, 30],
  ])('%i cards give %i slides, in card order', (n, expected) => {
    const slides = buildSlidesFromCards(Array.from({ length: n }, (_, i) => ({ title: `c${i}`, textHtml: '' })));
    expect(slides).toHaveLength(expected);
    expect(slides.map((s) => s.title)).toEqual(Array.from({ length: expected }, (_, i) => `c${i}`));
  });

  it('plain text has every run of white space collapsed and block ends as spaces', () => {
    const [s] = buildSlidesFromCards([{ title: 'T', textHtml: '<p>one\n\n  two</p><div>three</div>' }]);
    expect(s?.textPlain).toBe('one two three');
  });
});

describe('drawing snapshots are cleaned before they are stored', () => {
  const hostile: [string, string][] = [
    ['script element', '<svg xmlns="http://www.w3.org/2000/svg"><script>alert(1)</script><rect width="5" height="5"/></svg>'],
    ['handler attribute', '<svg xmlns="http://www.w3.org/2000/svg" onload="alert(1)"><rect onclick="x()" width="5" height="5"/></svg>'],
    ['script link', '<svg xmlns="http://www.w3.org/2000/svg"><a href=" JavaScript:alert(1)"><rect width="5" height="5"/></a></svg>'],
    ['link set by animation', '<svg xmlns="http://www.w3.org/2000/svg"><a><set attributeName="href" to="javascript:alert(1)"/><animate attributeName="href" values="javascript:alert(1)"/><rect width="5" height="5"/></a></svg>'],
    ['foreign content', '<svg xmlns="http://www.w3.org/2000/svg"><foreignObject><iframe src="https://x.test/"></iframe></foreignObject><rect width="5" height="5"/></svg>'],
    ['outside picture', '<svg xmlns="http://www.w3.org/2000/svg"><image href="https://x.test/track.png"/><rect width="5" height="5"/></svg>'],
    ['use of an outside file', '<svg xmlns="http://www.w3.org/2000/svg"><use href="https://x.test/a.svg#x"/><rect width="5" height="5"/></svg>'],
  ];
  it.each(hostile)('%s is removed and the drawing kept', (_name, svg) => {
    const out = cleanSvg(svg);
    expect(out).toMatch(/^<svg/);
    expect(out).toContain('<rect');
    expect(out).not.toMatch(/script|onload|onclick|javascript|foreignObject|iframe|x\.test|<set|<animate/i);
  });

  it.each([
    ['', ''],
    ['   ', ''],
    ['data:text/html,<script>alert(1)</script>', ''],
    ['data:image/png;base64,iVBORw0KGgo=', 'data:image/png;base64,iVBORw0KGgo='],
    ['DATA:IMAGE/JPEG;base64,AAAA', 'DATA:IMAGE/JPEG;base64,AAAA'],
    ['not markup at all', ''],
  ])('%j becomes %j', (input, expected) => {
    expect(cleanSvg(input)).toBe(expected);
  });

  it('an SVG given as a data address is decoded and cleaned like markup', () => {
    const markup = '<svg xmlns="http://www.w3.org/2000/svg" onload="alert(1)"><rect width="5" height="5"/></svg>';
    const out = cleanSvg(`data:image/svg+xml;base64,${btoa(markup)}`);
    expect(out).toContain('<rect');
    expect(out).not.toContain('onload');
  });
});

describe('slide text', () => {
  it.each([
    ['<p>Go <a href="https://x.test/">here</a></p>', '<p>Go here</p>'],
    ['<b onclick="x()" style="color:red">bold</b>', '<b>bold</b>'],
    ['<img src=x onerror="alert(1)">after', 'after'],
    ['<script>alert(1)</script>ok', 'ok'],
    ['<h1>Big</h1><ul><li class="a">one</li></ul>', 'Big<ul><li>one</li></ul>'],
  ])('%j is shown as %j', (html, expected) => {
    expect(sanitize(html)).toBe(expected);
  });
});

describe('stored payloads are checked before use', () => {
  it.each<[string, unknown]>([
    ['nothing', undefined],
    ['null', null],
    ['a string', 'slides'],
    ['an array', [slide(1)]],
    ['slides not a list', { slides: { 0: slide(1) } }],
    ['no slides', { v: 1, globeName: 'G', slides: [] }],
    ['only junk slides', { slides: [null, 3, 'x', [slide(1)]] }],
  ])('%s is the empty presentation', (_name, value) => {
    expect(parsePayload(value)).toBeNull();
  });

  it('prototype keys, foreign fields and huge values change nothing they should not', () => {
    const raw = JSON.parse(
      `{"__proto__": {"polluted": true}, "constructor": {"prototype": {"polluted": true}}, "v": 1, "globeName": "${'G'.repeat(10_000)}",
        "headline": 42, "headlineColor": "javascript:alert(1)",
        "slides": [{"title": {"toString": "x"}, "textHtml": "<p>hi</p>", "svg": "<svg xmlns='http://www.w3.org/2000/svg' onload='x()'/>", "extra": 1}]}`,
    ) as unknown;
    const p = parsePayload(raw);
    expect(p).not.toBeNull();
    expect(({} as Record<string, unknown>).polluted).toBeUndefined();
    expect(p?.headline).toBe('');
    expect(p?.headlineColor).toBe('white');
    expect(p?.globeName.length).toBeLessThanOrEqual(2000);
    expect(p?.slides[0]).toEqual({ title: '', textHtml: '<p>hi</p>', textPlain: 'hi', svg: expect.not.stringContaining('onload') });
  });

  it('at most 30 slides are taken from a longer list', () => {
    const p = parsePayload({ slides: Array.from({ length: 500 }, (_, i) => slide(i)) });
    expect(p?.slides).toHaveLength(PRESENTER_MAX_SLIDES);
  });

  it('deeply nested markup is flattened to its words and a deeply nested drawing dropped, without parsing either', () => {
    const deep = '<div>'.repeat(5000) + 'x <b>y</b>' + '</div>'.repeat(5000);
    const deepSvg = '<svg xmlns="http://www.w3.org/2000/svg">' + '<g>'.repeat(5000) + '</g>'.repeat(5000) + '</svg>';
    const p = parsePayload({ slides: [{ title: 't', textHtml: deep, svg: deepSvg }] });
    expect(p?.slides[0]).toEqual({ title: 't', textHtml: '<p>x y</p>', textPlain: 'x y', svg: '' });
  });
});
