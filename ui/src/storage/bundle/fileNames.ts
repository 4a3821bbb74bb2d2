// File names of .verse files.

export const VERSE_EXTENSION = '.verse';
export const DEFAULT_VERSE_FILENAME = 'untitled.verse';

/** The universe name reduced to letters, digits, "-", "_" and single spaces, plus ".verse". */
export function verseFilenameFor(universe: { name: string }): string {
  const base = String(universe.name ?? '')
    .replace(/[^A-Za-z0-9_ -]/g, '')
    .trim()
    .replace(/\s+/g, ' ');
  return (base || 'untitled') + VERSE_EXTENSION;
}

/** The last path component without its last extension, trimmed; null when that is empty. */
export function baseNameOfPath(path: string): string | null {
  const last = path.split(/[/\\]/).pop() ?? '';
  const dot = last.lastIndexOf('.');
  const base = (dot > 0 ? last.slice(0, dot) : last).trim();
  return base === '' ? null : base;
}
