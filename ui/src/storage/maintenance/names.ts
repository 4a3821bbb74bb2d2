// File names inside the Safety Copies folder. Every path is the folder plus a
// name made here: ASCII only, bounded, never a separator or a dot-name.

export const SAFE_NAME_MAX = 100;

/** The universe name reduced to A–Z, a–z, 0–9, "-", "_" and single hyphens for white space. */
export function safeName(name: unknown): string {
  const base = String(name ?? '')
    .replace(/[^A-Za-z0-9_ -]/g, '')
    .trim()
    .replace(/\s+/g, '-')
    .slice(0, SAFE_NAME_MAX)
    .replace(/-+$/, '');
  return base === '' ? 'universe' : base;
}

/** UTC time as 2026-09-21T14-03-59. */
export function fileStamp(now: Date): string {
  return now.toISOString().replace(/[:.]/g, '-').slice(0, 19);
}

export function rescueBaseName(name: unknown, now: Date): string {
  return `lum-safety-${safeName(name)}-${fileStamp(now)}`;
}

/**
 * `base` + extension, or with "-2", "-3" … when a name is already taken.
 * `taken` holds names in use (compared without regard to case, as some file
 * systems do).
 */
export function uniqueName(base: string, ext: string, taken: ReadonlySet<string>): string {
  const lower = new Set([...taken].map((n) => n.toLowerCase()));
  for (let n = 1; ; n++) {
    const candidate = n === 1 ? `${base}${ext}` : `${base}-${n}${ext}`;
    if (!lower.has(candidate.toLowerCase())) return candidate;
  }
}

/**
 * Backup file names for a set of universes in one folder: `<safe name>.verse`,
 * then with "-" and the first 6 id characters, then numbered when even that
 * is taken (ids sharing their first characters).
 */
export function backupFileNames(universes: readonly { id: string; name: string }[], reserved: readonly string[] = []): string[] {
  const taken = new Set<string>(reserved);
  return universes.map((u) => {
    const base = safeName(u.name);
    const first = `${base}.verse`;
    const name = [...taken].some((t) => t.toLowerCase() === first.toLowerCase())
      ? uniqueName(`${base}-${safeName(String(u.id).slice(0, 6))}`, '.verse', taken)
      : first;
    taken.add(name);
    return name;
  });
}
