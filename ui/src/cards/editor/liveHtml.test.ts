import { afterEach, describe, expect, it } from 'vitest';
import { watchCardHtml, type LiveCardHtml } from './liveHtml';
import { sanitizeCardHtml } from './sanitize';
import { isEmpty } from './WritingArea';

const CLEAN = '<p>One <b>two</b> <a href="https://x.org" target="_blank">x</a></p><ul><li>item</li></ul>';

let watch: LiveCardHtml | null = null;
afterEach(() => {
  watch?.disconnect();
  watch = null;
  document.body.replaceChildren();
});

function area(html = CLEAN): HTMLElement {
  const el = document.createElement('div');
  el.innerHTML = html;
  document.body.append(el);
  return el;
}

const microtask = (): Promise<void> => new Promise((r) => queueMicrotask(r));

// Each change happens after a read found the area clean, the way the engine edits a card.
const edits: Array<[string, (el: HTMLElement) => void]> = [
  ['an image with a handler', (el) => el.querySelector('p')!.insertAdjacentHTML('beforeend', '<img src="x" onerror="window.__ran = 1">')],
  ['a style on a paragraph', (el) => el.querySelector('p')!.setAttribute('style', 'color: red')],
  ['a handler on bold text', (el) => el.querySelector('b')!.setAttribute('onclick', 'window.__ran = 1')],
  ['a script address on a link', (el) => el.querySelector('a')!.setAttribute('href', 'javascript:alert(1)')],
  ['a link steering the window', (el) => el.querySelector('a')!.setAttribute('target', '_self')],
  ['a comment', (el) => el.querySelector('li')!.append(document.createComment(' note '))],
  ['a clean element hiding a foreign one', (el) => el.insertAdjacentHTML('beforeend', '<div><span><font color="red">r</font></span></div>')],
  ['a clean element hiding a comment', (el) => el.insertAdjacentHTML('beforeend', '<div><span>a<!-- c --></span></div>')],
  ['a foreign element that later turns clean text-wise', (el) => {
    const f = document.createElement('font');
    el.append(f);
    f.textContent = 'text';
  }],
  ['an element of another namespace named like a card tag', (el) => el.append(document.createElementNS('http://www.w3.org/2000/svg', 'B'))],
  ['a clean element gaining a foreign attribute after it was added', (el) => {
    const s = document.createElement('span');
    el.append(s);
    s.setAttribute('data-x', '1');
  }],
];

describe('watchCardHtml', () => {
  it.each(edits)('sends the area through the purifier after %s', (_name, edit) => {
    const el = area();
    watch = watchCardHtml(el);
    expect(watch.read()).toBe(CLEAN);
    edit(el);
    const out = watch.read();
    expect(out).toBe(sanitizeCardHtml(el.innerHTML));
    expect(out).not.toBe(el.innerHTML);
  });

  it.each(edits)('catches %s even when the observer heard of it first', async (_name, edit) => {
    const el = area();
    watch = watchCardHtml(el);
    watch.read();
    edit(el);
    await microtask();
    await microtask();
    expect(watch.read()).toBe(sanitizeCardHtml(el.innerHTML));
    expect(watch.read()).not.toBe(el.innerHTML);
  });

  it('keeps purifying after foreign content until the area is clean again', () => {
    const el = area();
    watch = watchCardHtml(el);
    watch.read();
    el.querySelector('p')!.setAttribute('style', 'color: red');
    watch.read();
    // Only text changes now, but the style is still there.
    el.querySelector('li')!.firstChild!.nodeValue = 'typed';
    expect(watch.read()).not.toContain('style');
    el.querySelector('p')!.removeAttribute('style');
    expect(watch.read()).toBe(el.innerHTML);
    el.querySelector('b')!.setAttribute('onclick', 'x()');
    expect(watch.read()).not.toContain('onclick');
  });

  it('takes clean edits as they stand: typing, a new paragraph, a list, a link', () => {
    const el = area();
    watch = watchCardHtml(el);
    watch.read();
    el.querySelector('b')!.firstChild!.nodeValue = 'two and more';
    el.insertAdjacentHTML('beforeend', '<p>new <i>line</i><br></p><ol><li>a</li></ol><a href="mailto:me@x.org" target="_blank" rel="noopener">me</a>');
    el.querySelector('p')!.remove();
    const out = watch.read();
    expect(out).toBe(el.innerHTML);
    expect(out).toBe(sanitizeCardHtml(el.innerHTML));
  });

  it('ignores attributes of the area itself, which are no part of its markup', () => {
    const el = area();
    watch = watchCardHtml(el);
    watch.read();
    el.setAttribute('style', 'font-size: 13px');
    el.contentEditable = 'true';
    expect(watch.read()).toBe(CLEAN);
  });

  it('walks in full when the first read finds foreign content already there', () => {
    const el = area('<p style="x">a</p>');
    watch = watchCardHtml(el);
    expect(watch.read()).toBe('<p>a</p>');
  });
});

describe('isEmpty', () => {
  it.each<[string, boolean]>([
    ['', true],
    ['<p> \n\u00a0</p><div><br></div>', true],
    ['<p> </p><p>  word</p>', false],
    ['<ul><li></li></ul>', false],
    ['<b></b>\u2003<i>x</i>', false],
  ])('%j → %s', (html, empty) => {
    const el = area(html);
    expect(isEmpty(el)).toBe(empty);
    expect(isEmpty(el)).toBe((el.textContent ?? '').trim() === '' && !el.querySelector('li'));
  });
});
