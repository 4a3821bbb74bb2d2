import { describe, expect, it } from 'vitest';
import cases from '../verse/testdata/markdown-cases.json';
import { cardHtmlToMarkdown } from './markdown';

describe('card HTML as Markdown', () => {
  it.each(cases.cases.map((c) => [c.name, c] as const))('%s', (_name, c) => {
    expect(cardHtmlToMarkdown(c.html)).toBe(c.markdown);
  });

  it.each<[string, unknown, string]>([
    ['not text', 42, ''],
    ['a link with an event handler keeps only what is safe', '<p><a href="https://a.example/x" onclick="evil()">go</a></p>', '[go](https://a.example/x)'],
    ['deep nesting ends', `${'<div>'.repeat(400)}deep${'</div>'.repeat(400)}`, 'deep'],
    ['whitespace of the source collapses', '<p>  one\n   two  </p>', 'one two'],
  ])('%s', (_name, html, markdown) => {
    expect(cardHtmlToMarkdown(html)).toBe(markdown);
  });
});
