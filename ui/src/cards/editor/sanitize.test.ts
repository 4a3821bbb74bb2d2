import { afterEach, describe, expect, it } from 'vitest';
import { cardHtmlOf, isOpenableLink, sanitizeCardHtml } from './sanitize';

const w = window as unknown as { __ran?: boolean };
afterEach(() => {
  delete w.__ran;
});

/** Puts the sanitised markup into the live page, the way every card view does. */
function mount(html: string): HTMLElement {
  const el = document.createElement('div');
  el.innerHTML = sanitizeCardHtml(html);
  document.body.append(el);
  return el;
}

describe('sanitizeCardHtml keeps what cards are written with', () => {
  it.each([
    ['<p>One <b>two</b> <strong>three</strong></p>'],
    ['<ul><li>a</li><li><i>b</i></li></ul><ol><li>c</li></ol>'],
    ['<p><a href="https://example.com" target="_blank">example.com</a>&nbsp;</p>'],
    ['<a href="https://x.org" target="_blank" rel="noopener">x.org</a>'],
    ['<h2>Head</h2><blockquote><em>q</em> <u>u</u> <s>s</s></blockquote><div>d<br></div><span>s</span>'],
    ['<a href="mailto:me@example.com">me</a>'],
    ['<a href="notes/x">relative</a>'],
  ])('%s', (html) => {
    expect(sanitizeCardHtml(html)).toBe(html);
  });
});

describe('sanitizeCardHtml runs and loads nothing', () => {
  it.each([
    ['an image with onerror', '<img src="x" onerror="window.__ran=true">text', 'text'],
    ['a script', '<p>a</p><script>window.__ran=true</script>', '<p>a</p>'],
    ['a javascript: link', '<a href="javascript:window.__ran=true">go</a>', '<a>go</a>'],
    ['an entity-hidden javascript: link', '<a href="jav&#x09;ascript:window.__ran=true">go</a>', '<a>go</a>'],
    ['a data: link', '<a href="data:text/html,<script>1</script>">go</a>', '<a>go</a>'],
    ['svg with script', '<svg><script>window.__ran=true</script></svg>x', 'x'],
    ['an iframe', '<iframe srcdoc="<script>parent.__ran=true</script>"></iframe>x', 'x'],
    ['event handlers on allowed tags', '<p onclick="window.__ran=true" style="color:red" class="c" id="i">p</p>', '<p>p</p>'],
    ['a link target that leaves the app', '<a href="https://x.org" target="_top">x</a>', '<a href="https://x.org">x</a>'],
    ['attributes meant for other tags', '<a href="https://x.org" onmouseover="window.__ran=true" download>x</a>', '<a href="https://x.org">x</a>'],
    ['a noscript parsing trick', '<noscript><p title="</noscript><img src=x onerror=window.__ran=true>">', '<p></p>'],
    ['a style sheet', '<style>*{background:url(x)}</style><p>p</p>', '<p>p</p>'],
    ['form and base', '<base href="https://evil.example/"><form action="x"><input value="v"></form>t', 't'],
    ['a script scheme in rel', '<a href="https://x.org" rel="javascript:window.__ran=true">x</a>', '<a href="https://x.org">x</a>'],
    ['a comment close inside an address', '<a href="https://x.org/a-->b">x</a>', '<a>x</a>'],
    ['a comment among clean markup', '<p>a</p><!-- <img src=x onerror=window.__ran=true> --><p>b</p>', '<p>a</p><p>b</p>'],
    ['unknown tags keep their words', '<font color="red">red</font> <marquee>m</marquee>', 'red m'],
  ])('%s', async (_name, html, expected) => {
    const el = mount(html);
    expect(el.innerHTML).toBe(expected);
    expect(el.querySelector('img, script, iframe, svg, style, form, base, [onerror], [onclick], [style]')).toBeNull();
    await new Promise((r) => setTimeout(r, 0));
    expect(w.__ran).toBeUndefined();
    el.remove();
  });

  it('keeps the words of deeply nested and huge input', () => {
    const deep = '<div>'.repeat(600) + 'deep' + '</div>'.repeat(600);
    expect(sanitizeCardHtml(deep)).toContain('deep');
    const huge = '<p>' + 'x'.repeat(200_000) + '</p><img src=x onerror=1>';
    const out = sanitizeCardHtml(huge);
    expect(out.length).toBe(200_007);
    expect(out).not.toContain('img');
  });

  it.each([null, undefined, 7, {}, ['<b>x</b>']])('reads %j as no text', (value) => {
    expect(sanitizeCardHtml(value)).toBe('');
  });
});

describe('isOpenableLink', () => {
  it.each([
    ['https://example.com', true],
    ['HTTP://EXAMPLE.COM', true],
    ['  http://x.org', true],
    ['mailto:me@example.com', true],
    ['javascript:alert(1)', false],
    ['JaVaScRiPt:alert(1)', false],
    ['ftp://x.org', false],
    ['data:text/html,x', false],
    ['example.com', false],
    ['', false],
    [null, false],
  ])('%j → %s', (href, ok) => {
    expect(isOpenableLink(href)).toBe(ok);
  });
});

describe('cardHtmlOf', () => {
  const area = (html: string) => {
    const el = document.createElement('div');
    el.innerHTML = html;
    return el;
  };

  it.each([
    ['<p>plain <b>bold</b></p><ul><li>x</li></ul>'],
    ['<a href="https://x.org" target="_blank" rel="noopener">x</a>&nbsp;'],
  ])('takes clean markup as it stands: %s', (html) => {
    expect(cardHtmlOf(area(html))).toBe(html);
    expect(cardHtmlOf(area(html))).toBe(sanitizeCardHtml(html));
  });

  it.each([
    ['<span style="font-weight: bold">b</span>', '<span>b</span>'],
    ['<p>x<img src="x"></p>', '<p>x</p>'],
    ['<a href="javascript:alert(1)">j</a>', '<a>j</a>'],
    ['<a href=" java\tscript:alert(1)">j</a>', '<a>j</a>'],
    ['<a href="https://x.org" target="_self">x</a>', '<a href="https://x.org">x</a>'],
    ['<font color="red">r</font>', 'r'],
    ['<p>a<!-- note --></p>', '<p>a</p>'],
  ])('sends anything foreign through the purifier: %s', (html, out) => {
    expect(cardHtmlOf(area(html))).toBe(out);
  });
});
