import { describe, expect, it } from 'vitest';
import changelogText from '../../../data/CHANGELOG.md?raw';
import { boldSpans, parseChangelog, sectionTitle } from './changelog';

describe('sectionTitle', () => {
  it.each([
    ['[Unreleased]', 'Coming up'],
    ['[Unreleased] — soon', 'Coming up'],
    ['[2.7.7] — 2025-03-02', 'v2.7.7 · 2025-03-02'],
    ['[2.7.6]', 'v2.7.6'],
    ['Spring — cleaning — day', 'Spring · cleaning · day'],
  ])('%s reads %s', (heading, title) => {
    expect(sectionTitle(heading)).toBe(title);
  });
});

describe('parseChangelog', () => {
  it('ignores the preamble and stops at the third section', () => {
    const text = [
      '# Changelog',
      'Intro text that is not shown.',
      '- not a bullet of any section',
      '## [Unreleased]',
      '- one',
      '## [2.0.0] — 2025-01-01',
      '- two',
      '## [1.0.0]',
      '- three',
    ].join('\n');
    const sections = parseChangelog(text);
    expect(sections.map((s) => s.title)).toEqual(['Coming up', 'v2.0.0 · 2025-01-01']);
    expect(sections.flatMap((s) => s.blocks)).toEqual([
      { kind: 'bullet', text: 'one' },
      { kind: 'bullet', text: 'two' },
    ]);
  });

  it('continues a bullet over following lines until a blank, underscore or new block', () => {
    const text = [
      '## [1.0.0]',
      '### Added',
      '- first line',
      '  wraps here',
      'and here',
      '_a note_',
      '- second',
      '',
      'after a blank',
      '- third',
      '### Fixed',
    ].join('\n');
    expect(parseChangelog(text)[0].blocks).toEqual([
      { kind: 'subhead', text: 'Added' },
      { kind: 'bullet', text: 'first line wraps here and here' },
      { kind: 'para', text: '_a note_' },
      { kind: 'bullet', text: 'second' },
      { kind: 'para', text: 'after a blank' },
      { kind: 'bullet', text: 'third' },
      { kind: 'subhead', text: 'Fixed' },
    ]);
  });

  it('shows at most two sections of the shipped changelog', () => {
    const sections = parseChangelog(changelogText);
    expect(sections.length).toBe(2);
    expect(sections.every((s) => s.blocks.length > 0)).toBe(true);
  });
});

describe('boldSpans', () => {
  it.each([
    ['plain', [{ text: 'plain', bold: false }]],
    [
      'a **b** c',
      [
        { text: 'a ', bold: false },
        { text: 'b', bold: true },
        { text: ' c', bold: false },
      ],
    ],
    [
      '**x** and **y',
      [
        { text: 'x', bold: true },
        { text: ' and **y', bold: false },
      ],
    ],
  ])('%s', (text, spans) => {
    expect(boldSpans(text)).toEqual(spans);
  });
});
