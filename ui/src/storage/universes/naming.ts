// Naming rules for new universes: every rule picks a name no stored universe
// uses yet, so lists never show two universes under one name by accident.

interface Named {
  name: string;
}

function taken(records: readonly Named[]): Set<string> {
  return new Set(records.map((r) => r.name));
}

/** The name itself when free, else "name (2)", "name (3)", … (imports and start-up). */
export function uniqueName(name: string, records: readonly Named[]): string {
  const used = taken(records);
  if (!used.has(name)) return name;
  for (let n = 2; ; n++) {
    const candidate = `${name} (${n})`;
    if (!used.has(candidate)) return candidate;
  }
}

/** "name copy", else "name copy 2", "name copy 3", … (duplicating a universe). */
export function copyName(source: string, records: readonly Named[]): string {
  const used = taken(records);
  const first = `${source} copy`;
  if (!used.has(first)) return first;
  for (let n = 2; ; n++) {
    const candidate = `${source} copy ${n}`;
    if (!used.has(candidate)) return candidate;
  }
}

/** "Untitled", else "Untitled 2", "Untitled 3", … (a new empty universe). */
export function untitledName(records: readonly Named[]): string {
  const used = taken(records);
  if (!used.has('Untitled')) return 'Untitled';
  for (let n = 2; ; n++) {
    const candidate = `Untitled ${n}`;
    if (!used.has(candidate)) return candidate;
  }
}
