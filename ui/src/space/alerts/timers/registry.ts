// The shared timer registry: which timers of which universes end when, so a
// timer keeps ringing after a switch. Pure rules; the key is read and
// written by `registryStore`.

import type { Template } from '../../state/types';

export const RING_MS = 20_000;
export const KEEP_MS = 60 * 60_000;
const MAX_ENTRIES = 500;
const MAX_TEXT = 300;

export interface RegistryEntry {
  universeId: string;
  universeName: string;
  templateId: string;
  endAt: number;
  dismissed: boolean;
}

const text = (v: unknown): v is string => typeof v === 'string' && v.length > 0 && v.length <= MAX_TEXT;

/** The stored value as entries; anything unreadable counts as no entry. */
export function parseRegistry(value: unknown): RegistryEntry[] {
  if (!Array.isArray(value)) return [];
  const out: RegistryEntry[] = [];
  for (const e of value.slice(0, MAX_ENTRIES)) {
    if (typeof e !== 'object' || e === null || Array.isArray(e)) continue;
    const r = e as Record<string, unknown>;
    if (!text(r.universeId) || !text(r.templateId) || typeof r.endAt !== 'number' || !Number.isFinite(r.endAt)) continue;
    const name = typeof r.universeName === 'string' && r.universeName !== '' ? r.universeName.slice(0, MAX_TEXT) : 'Untitled';
    out.push({ universeId: r.universeId, universeName: name, templateId: r.templateId, endAt: r.endAt, dismissed: r.dismissed === true });
  }
  return out;
}

const recent = (endAt: number, now: number): boolean => now - endAt < KEEP_MS;

export interface KeepInput {
  entries: readonly RegistryEntry[];
  templates: readonly Template[];
  universeId: string;
  universeName: string;
  /** Ids of the universes that exist; null while the list is not known. */
  universeIds: ReadonlySet<string> | null;
  now: number;
}

/** The registry after the active universe's timers are written into it. */
export function keepRegistry({ entries, templates, universeId, universeName, universeIds, now }: KeepInput): RegistryEntry[] {
  const kept = entries.filter(
    (e) => e.universeId !== universeId && recent(e.endAt, now) && (universeIds === null || universeIds.has(e.universeId)),
  );
  const name = universeName !== '' ? universeName : 'Untitled';
  const fresh = templates
    .filter((t) => t.kind === 'timer' && typeof t.timerEndAt === 'number' && Number.isFinite(t.timerEndAt) && recent(t.timerEndAt, now))
    .map((t): RegistryEntry => {
      const endAt = t.timerEndAt as number;
      const old = entries.find((e) => e.universeId === universeId && e.templateId === t.id && e.endAt === endAt);
      return { universeId, universeName: name, templateId: t.id, endAt, dismissed: old?.dismissed ?? false };
    });
  return [...kept, ...fresh];
}

export const ringKey = (e: RegistryEntry): string => `${e.universeId}\u0000${e.templateId}\u0000${e.endAt}`;

/** Entries that ended within the last 20 s and have not rung here yet, with how long each still rings (s). */
export function dueRings(entries: readonly RegistryEntry[], rung: ReadonlySet<string>, now: number): { entry: RegistryEntry; seconds: number }[] {
  return entries
    .filter((e) => now - e.endAt >= 0 && now - e.endAt < RING_MS && !rung.has(ringKey(e)))
    .map((entry) => ({ entry, seconds: ringSeconds(entry.endAt, now) }));
}

/** The rest of the ring in whole seconds, 1..20. */
export function ringSeconds(endAt: number, now: number): number {
  return Math.min(20, Math.max(1, Math.round((endAt + RING_MS - now) / 1000)));
}

export const anyRinging = (entries: readonly RegistryEntry[], now: number): boolean =>
  entries.some((e) => now - e.endAt >= 0 && now - e.endAt < RING_MS);

/** The "done" chips: other universes' timers that ended under an hour ago and were not dismissed. */
export function doneChips(entries: readonly RegistryEntry[], universeId: string, now: number): RegistryEntry[] {
  return entries.filter((e) => e.universeId !== universeId && !e.dismissed && e.endAt <= now && recent(e.endAt, now));
}

export const sameEntries = (a: readonly RegistryEntry[], b: readonly RegistryEntry[]): boolean =>
  a.length === b.length && a.every((e, i) => ringKey(e) === ringKey(b[i]) && e.dismissed === b[i].dismissed && e.universeName === b[i].universeName);

export function dismissEntry(entries: readonly RegistryEntry[], target: RegistryEntry): RegistryEntry[] {
  return entries.map((e) => (ringKey(e) === ringKey(target) ? { ...e, dismissed: true } : e));
}
