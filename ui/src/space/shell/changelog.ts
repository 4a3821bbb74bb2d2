// Reading the product's changelog for the What's New dialog. Only the part
// from the first "## " heading on counts, and reading stops at the third, so
// the dialog never shows more than the two newest sections.

export interface Span {
  text: string;
  bold: boolean;
}

export type ChangelogBlock =
  | { kind: 'subhead'; text: string }
  | { kind: 'bullet'; text: string }
  | { kind: 'para'; text: string };

export interface ChangelogSection {
  title: string;
  blocks: ChangelogBlock[];
}

export const MAX_SECTIONS = 2;

const SECTION = '## ';
const SUBHEAD = '### ';
const BULLET = '- ';

/** "[Unreleased]…" reads "Coming up"; "[2.7.7] — date" reads "v2.7.7 · date". */
export function sectionTitle(heading: string): string {
  const raw = heading.trim();
  if (raw.startsWith('[Unreleased]')) return 'Coming up';
  const version = /^\[([^\]]*)\]/.exec(raw);
  const title = version ? `v${version[1]}${raw.slice(version[0].length)}` : raw;
  return title.replaceAll('—', '·');
}

export function parseChangelog(text: string, maxSections: number = MAX_SECTIONS): ChangelogSection[] {
  const sections: ChangelogSection[] = [];
  let current: ChangelogSection | null = null;
  let bullet: { kind: 'bullet'; text: string } | null = null;

  for (const line of text.split(/\r?\n/)) {
    if (line.startsWith(SECTION)) {
      if (sections.length === maxSections) break;
      current = { title: sectionTitle(line.slice(SECTION.length)), blocks: [] };
      sections.push(current);
      bullet = null;
      continue;
    }
    if (!current) continue;
    if (line.startsWith(SUBHEAD)) {
      bullet = null;
      current.blocks.push({ kind: 'subhead', text: line.slice(SUBHEAD.length).trim() });
      continue;
    }
    if (line.startsWith(BULLET)) {
      bullet = { kind: 'bullet', text: line.slice(BULLET.length).trim() };
      current.blocks.push(bullet);
      continue;
    }
    const trimmed = line.trim();
    if (bullet && trimmed !== '' && !trimmed.startsWith('_')) {
      bullet.text = `${bullet.text} ${trimmed}`;
      continue;
    }
    bullet = null;
    if (trimmed !== '') current.blocks.push({ kind: 'para', text: trimmed });
  }
  return sections;
}

/** Splits text on pairs of "**"; an unpaired marker stays as written. */
export function boldSpans(text: string): Span[] {
  const parts = text.split('**');
  if (parts.length % 2 === 0) {
    // Odd number of markers: the last one has no partner.
    const tail = parts.splice(parts.length - 2, 2).join('**');
    parts.push(tail);
  }
  return parts
    .map((part, i) => ({ text: part, bold: i % 2 === 1 }))
    .filter((span) => span.text !== '');
}
