import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { createCardTextStore, type CardTextStore } from '../../storage/cardTextStore';
import { freshIndexedDb } from '../../storage/blobStore/testing';
import { createCardMetaAccess } from './record';
import { createSummaryCache } from './summary';
import { htmlToPlainText } from './htmlText';
import type { CardMeta } from './types';

let store: CardTextStore;
beforeEach(async () => {
  vi.spyOn(console, 'log').mockImplementation(() => {});
  freshIndexedDb();
  store = createCardTextStore();
  await store.init();
});
afterEach(() => {
  store.close();
  vi.restoreAllMocks();
});

describe('editorWrite', () => {
  it.each<{ name: string; before: CardMeta | null; created: number | undefined }>([
    { name: 'no record: both stamps are set', before: null, created: 2000 },
    { name: 'an empty record counts as new', before: {}, created: 2000 },
    { name: 'a record from before creation dates never gains one', before: { headline: 'old' }, created: undefined },
    { name: 'an existing record keeps its creation date', before: { createdAt: 1000, updatedAt: 1000 }, created: 1000 },
  ])('$name', ({ before, created }) => {
    if (before) store.merge('c', before);
    const meta = createCardMetaAccess(store, () => 2000);
    const written = meta.editorWrite('c', { headline: 'h', alertAt: undefined });
    expect(written.createdAt).toBe(created);
    expect(written.updatedAt).toBe(2000);
    expect(written.headline).toBe('h');
    expect('alertAt' in written).toBe(false);
  });
});

describe('get', () => {
  it('reads fields of the wrong type as absent', () => {
    store.merge('c', { headline: 7, textSize: 'huge', tags: ['a', 2], textPanelRatio: 0.5 } as unknown as CardMeta);
    const meta = createCardMetaAccess(store);
    expect(meta.get('c')).toEqual({ textPanelRatio: 0.5 });
    expect(meta.getOrEmpty('missing')).toEqual({});
  });
});

describe('summary', () => {
  it('collapses the text, falls back to the legacy drawing, and rebuilds after invalidation', () => {
    const records: Record<string, CardMeta> = {
      c: { headline: 'Plan', textHtml: '<p>One\n  <b>two</b></p><ul><li>three&nbsp;</li></ul>' },
    };
    const legacy: Record<string, string> = { c: '<svg>legacy</svg>' };
    const cache = createSummaryCache({ record: (id) => records[id], svg: (id) => legacy[id] });
    const dropped: string[] = [];
    cache.subscribe((id) => dropped.push(id));

    expect(cache.summary('c')).toEqual({ headline: 'Plan', textPlain: 'One two three', svg: '<svg>legacy</svg>' });
    records.c = { headline: 'Renamed' };
    expect(cache.summary('c').headline).toBe('Plan');
    cache.invalidateSummary('c');
    expect(dropped).toEqual(['c']);
    expect(cache.summary('c')).toEqual({ headline: 'Renamed', textPlain: '', svg: '<svg>legacy</svg>' });
    expect(cache.summary('nothing')).toEqual({ headline: '', textPlain: '', svg: null });
  });

  it('reads card text without running or loading anything in it', () => {
    const w = window as unknown as { __ran?: boolean };
    const text = htmlToPlainText('<img src="x" onerror="window.__ran = true">Hi <script>window.__ran = true</script>there');
    expect(w.__ran).toBeUndefined();
    expect(text).toBe('Hi there');
  });
});

describe('plain text of card markup', () => {
  // Blocks and line breaks separate words; inline markup never splits one.
  const cases: Array<[string, string]> = [
    ['<p>One</p><p>two</p>', 'One two'],
    ['<ul><li>one</li><li>two</li></ul>three', 'one two three'],
    ['<div>piling up.</div><div>You are</div>', 'piling up. You are'],
    ['line<br>break<br/>here', 'line break here'],
    ['<h1>Title</h1>Body', 'Title Body'],
    ['<table><tr><td>a</td><td>b</td></tr></table>', 'a b'],
    ['<b>Hel</b>lo <a href="#">wor</a><i>ld</i>', 'Hello world'],
    ['a&nbsp;&amp;&nbsp;b &lt;3 &#8217;s &#x2192;', 'a & b <3 ’s →'],
    ['<p>kept</p><style>p{}</style><script>x()</script><template>t</template>', 'kept'],
  ];

  it.each(cases)('%s reads as %j with a DOM', (html, text) => {
    expect(htmlToPlainText(html)).toBe(text);
  });

  it.each(cases)('%s reads as %j without a DOM', (html, text) => {
    vi.stubGlobal('DOMParser', undefined);
    try {
      expect(htmlToPlainText(html)).toBe(text);
    } finally {
      vi.unstubAllGlobals();
    }
  });
});
