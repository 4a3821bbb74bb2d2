// The problem report: a diagnostic file of counts, sizes and scrubbed log
// lines (never notes, drawings or names) that the user saves and may mail.

import { hostDialog, hostFs, invoke, isHost } from '../../host';
import { product } from '../../product';
import { parseStoredAppState } from '../../space/state/appState';
import { storageEstimate } from '../facilities/estimate';
import { listDatabaseNames } from '../facilities/idb';
import { kvGet } from '../facilities/kv';
import {
  DB_BLOBS,
  DB_CARDTEXT,
  DB_UNIVERSES,
  FILE_DIAGNOSTIC_PREFIX,
  KEY_APP_STATE,
  KEY_INDEX_PINNED,
  KEY_INSTRUMENTATION_LOG,
  KEY_ROLLBACK_HISTORY_CLEARED,
  KEY_STORAGE_COMPACTED_V1,
  KEY_STORAGE_COMPACT_TS,
  KEY_VIEW_MODE,
  readViewMode,
} from '../keys';
import { listUniverses } from '../universes/registry';
import type { UniverseRecord } from '../universes/types';
import { errorText } from '../universes/windowContext';
import { getConsoleRing, type ConsoleEntry } from './consoleTap';
import { makeRedactor, type Redactor } from './redact';

export const PRIVACY_MANIFEST = [
  'LUMORA — DIAGNOSTIC FILE',
  '',
  'This file helps the developer find bugs.',
  'It was created on your Mac and it stays on your Mac.',
  'Nothing is sent anywhere unless you choose to email it.',
  '',
  'WHAT IS IN THIS FILE:',
  '- The app version, your macOS/browser info, and the date.',
  '- Counts only: how many universes, globes, cubes, cards,',
  '  icons, signs, and templates you have.',
  '- An anonymous 8-character fingerprint per universe',
  '  (a hash — not the real id, never the name).',
  '- Storage size numbers reported by the system.',
  '- Technical warning/error lines from the app log.',
  '  File paths are shortened so your user name is removed,',
  '  and every line is capped at 500 characters.',
  '- Backup run records: sizes, durations, success/failure codes.',
  '',
  'WHAT IS NEVER IN THIS FILE:',
  '- Your notes, card text, or headlines.',
  '- Your drawings, photos, or images of any kind.',
  '- Universe, globe, cube, or card names.',
  '- Your user name, email, or account details.',
].join('\n');

export interface UniverseCounts {
  globes: number;
  cubes: number;
  cards: number;
  icons: number;
  signs: number;
  spacePorts: number;
  templates: number;
  mindMaps: number;
  unfiledCards: number;
}

export interface DiagnosticReport {
  privacyManifest: string;
  generatedAt: string;
  app: { version: string; inHost: boolean; platform: string; userAgent: string };
  view: { mode: 'paper' | 'space'; indexPinned: boolean };
  storage: {
    universeCount: number | null;
    idbRecordCounts: Record<string, number> | null;
    estimate: { usageBytes: number | null; quotaBytes: number | null } | null;
  };
  universes: { idHash: string; updatedAt: number; counts: UniverseCounts | null }[];
  maintenance: { lastCompactionTs: number | null; rollbackHistoryCleared: boolean; legacyCompactedV1: boolean };
  backupEvents: Record<string, unknown>[];
  consoleLog: ConsoleEntry[];
}

async function idHash(id: string): Promise<string> {
  const digest = await crypto.subtle.digest('SHA-256', new TextEncoder().encode(id));
  return [...new Uint8Array(digest)]
    .slice(0, 4)
    .map((b) => b.toString(16).padStart(2, '0'))
    .join('');
}

export function countsOf(record: UniverseRecord): UniverseCounts | null {
  const state = parseStoredAppState(record.bundle?.localStorage?.[KEY_APP_STATE] ?? null);
  if (!state) return null;
  const cubes = state.cubes ?? [];
  const cards = new Set([...state.globes.flatMap((g) => g.cardIds), ...cubes.flatMap((c) => c.cardIds), ...state.orphanCardIds]);
  return {
    globes: state.globes.length,
    cubes: cubes.length,
    cards: cards.size,
    icons: state.icons.length,
    signs: state.signs.length,
    spacePorts: state.spacePorts.length,
    templates: state.templates.length,
    mindMaps: Object.keys(state.mindMaps ?? {}).length,
    unfiledCards: state.orphanCardIds.length,
  };
}

/** Every name in a universe record that a log line could carry. */
export function namesIn(record: UniverseRecord): string[] {
  const names = [record.name];
  const ls = record.bundle?.localStorage ?? {};
  const state = parseStoredAppState(ls[KEY_APP_STATE] ?? null);
  if (state) {
    names.push(...state.globes.map((g) => g.title), ...(state.cubes ?? []).map((c) => c.title));
    for (const map of Object.values(state.mindMaps ?? {})) if (typeof map?.title === 'string') names.push(map.title);
  }
  for (const [key, value] of Object.entries(ls)) {
    if (!key.startsWith('lum-card-') || !key.endsWith('-meta')) continue;
    try {
      const headline = (JSON.parse(value) as { headline?: unknown } | null)?.headline;
      if (typeof headline === 'string') names.push(headline);
    } catch {
      /* unreadable records carry no name */
    }
  }
  return names.filter((n): n is string => typeof n === 'string');
}

async function countRecords(name: string): Promise<Record<string, number>> {
  const db = await new Promise<IDBDatabase>((resolve, reject) => {
    const req = indexedDB.open(name);
    req.onsuccess = () => resolve(req.result);
    req.onerror = () => reject(req.error);
  });
  try {
    const stores = Array.from(db.objectStoreNames);
    const out: Record<string, number> = {};
    if (stores.length === 0) return out;
    const tx = db.transaction(stores, 'readonly');
    await Promise.all(
      stores.map(
        (s) =>
          new Promise<void>((resolve, reject) => {
            const req = tx.objectStore(s).count();
            req.onsuccess = () => {
              out[`${name}/${s}`] = req.result;
              resolve();
            };
            req.onerror = () => reject(req.error);
          }),
      ),
    );
    return out;
  } finally {
    db.close();
  }
}

async function idbRecordCounts(): Promise<Record<string, number> | null> {
  try {
    const names = await listDatabaseNames();
    if (names === null) return null;
    const out: Record<string, number> = {};
    for (const db of [DB_UNIVERSES, DB_BLOBS, DB_CARDTEXT]) if (names.includes(db)) Object.assign(out, await countRecords(db));
    return out;
  } catch {
    return null;
  }
}

function backupEvents(): Record<string, unknown>[] {
  try {
    const parsed: unknown = JSON.parse(kvGet(KEY_INSTRUMENTATION_LOG) ?? '[]');
    if (!Array.isArray(parsed)) return [];
    return parsed.map((raw: unknown) => {
      const e = (typeof raw === 'object' && raw !== null ? raw : {}) as Record<string, unknown>;
      const out: Record<string, unknown> = {
        event: typeof e.event === 'string' ? e.event.slice(0, 100) : 'unknown',
        ts: typeof e.ts === 'number' ? e.ts : 0,
      };
      for (const k of ['archiveBytes', 'universeCount', 'durationMs']) if (typeof e[k] === 'number') out[k] = e[k];
      out.ok = e.ok === true;
      if (typeof e.errorCode === 'string') out.errorCode = e.errorCode.slice(0, 100);
      if (typeof e.encrypted === 'boolean') out.encrypted = e.encrypted;
      return out;
    });
  } catch {
    return [];
  }
}

export interface ReportSources {
  /** Names known in this window besides the stored ones (live globes, cubes, card headlines). */
  liveNames?: () => Iterable<string>;
  now?: () => Date;
}

/** A redactor for every name the stored universes and the live state hold. */
export async function knownNamesRedactor(sources: ReportSources = {}): Promise<{ redact: Redactor; records: UniverseRecord[] | null }> {
  let records: UniverseRecord[] | null = null;
  try {
    records = await listUniverses();
  } catch {
    /* no stored names then; the live ones still count */
  }
  const names = [...(records ?? []).flatMap(namesIn), ...(sources.liveNames?.() ?? [])];
  return { redact: makeRedactor(names), records };
}

export async function buildDiagnosticBundle(sources: ReportSources = {}): Promise<DiagnosticReport> {
  const now = sources.now?.() ?? new Date();
  const { redact, records } = await knownNamesRedactor(sources);
  const estimate = await storageEstimate();
  const ts = Number(kvGet(KEY_STORAGE_COMPACT_TS));
  const nav = typeof navigator === 'undefined' ? null : navigator;
  return {
    privacyManifest: PRIVACY_MANIFEST,
    generatedAt: now.toISOString(),
    app: {
      version: product.version,
      inHost: isHost(),
      platform: nav?.platform || 'unknown',
      userAgent: nav?.userAgent || 'unknown',
    },
    view: { mode: readViewMode(kvGet(KEY_VIEW_MODE)), indexPinned: kvGet(KEY_INDEX_PINNED) === '1' },
    storage: {
      universeCount: records?.length ?? null,
      idbRecordCounts: await idbRecordCounts(),
      estimate: estimate.usage === null && estimate.quota === null ? null : { usageBytes: estimate.usage, quotaBytes: estimate.quota },
    },
    universes: await Promise.all(
      (records ?? []).map(async (r) => ({ idHash: await idHash(r.id), updatedAt: r.updatedAt, counts: countsOf(r) })),
    ),
    maintenance: {
      lastCompactionTs: kvGet(KEY_STORAGE_COMPACT_TS) !== null && Number.isFinite(ts) ? ts : null,
      rollbackHistoryCleared: kvGet(KEY_ROLLBACK_HISTORY_CLEARED) === '1',
      legacyCompactedV1: kvGet(KEY_STORAGE_COMPACTED_V1) !== null,
    },
    backupEvents: backupEvents(),
    consoleLog: getConsoleRing().map((e) => ({ ...e, message: redact(e.message) })),
  };
}

export function diagnosticBaseName(now: Date = new Date()): string {
  const two = (n: number) => String(n).padStart(2, '0');
  return `${FILE_DIAGNOSTIC_PREFIX}${product.version}-${now.getFullYear()}-${two(now.getMonth() + 1)}-${two(now.getDate())}`;
}

export interface SaveResult {
  ok: boolean;
  path: string | null;
  cancelled?: boolean;
  error?: string;
}

export interface ReportHost {
  isHost(): boolean;
  saveDialog(options: { title: string; defaultPath: string; filters: { name: string; extensions: string[] }[] }): Promise<string | null>;
  writeText(path: string, text: string): Promise<void>;
  download(name: string, text: string): void;
}

export const DOWNLOAD_RELEASE_MS = 10_000;

const bridgeReportHost: ReportHost = {
  isHost,
  saveDialog: async (options) => {
    const path = await hostDialog.save(options);
    return typeof path === 'string' && path !== '' ? path : null;
  },
  writeText: async (path, text) => {
    await hostFs.writeTextFile(path, text);
  },
  download(name, text) {
    const url = URL.createObjectURL(new Blob([text], { type: 'application/json' }));
    const link = document.createElement('a');
    link.href = url;
    link.download = name;
    link.style.display = 'none';
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), DOWNLOAD_RELEASE_MS);
  },
};

export async function saveDiagnosticFile(sources: ReportSources = {}, host: ReportHost = bridgeReportHost): Promise<SaveResult> {
  let text: string;
  try {
    text = JSON.stringify(await buildDiagnosticBundle(sources), null, 2);
  } catch (err) {
    return { ok: false, path: null, error: `Could not build the report: ${errorText(err)}` };
  }
  const base = diagnosticBaseName(sources.now?.() ?? new Date());
  if (!host.isHost()) {
    host.download(`${base}.json`, text);
    return { ok: true, path: null };
  }
  try {
    const path = await host.saveDialog({ title: 'Save diagnostic file', defaultPath: `${base}.json`, filters: [{ name: 'JSON', extensions: ['json'] }] });
    if (path === null) return { ok: true, path: null, cancelled: true };
    await host.writeText(path, text);
    return { ok: true, path };
  } catch (err) {
    return { ok: false, path: null, error: `Save failed: ${errorText(err)}` };
  }
}

export const SUPPORT_GREETING = `Hello ${product.productName} support,`;

export function buildSupportMailto(savedPath: string | null): string {
  const attach = savedPath
    ? ['IMPORTANT: please attach the diagnostic file saved at:', savedPath]
    : ['IMPORTANT: please attach the diagnostic file you just saved (check your Downloads folder).'];
  const body = [
    SUPPORT_GREETING,
    '',
    `Something went wrong in ${product.productName}, so I am sending a diagnostic file.`,
    '',
    ...attach,
    '',
    'What I was doing when the problem happened:',
    '',
  ].join('\n');
  const subject = `LUM diagnostic ${product.version}`;
  return `mailto:${product.supportEmail}?subject=${encodeURIComponent(subject)}&body=${encodeURIComponent(body)}`;
}

export async function openSupportEmail(
  savedPath: string | null,
  deps: { inHost(): boolean; openUrl(url: string): Promise<unknown>; openHere(url: string): void } = {
    inHost: isHost,
    openUrl: (url) => invoke('open_url', { url }),
    openHere: (url) => window.location.assign(url),
  },
): Promise<void> {
  const link = buildSupportMailto(savedPath);
  if (deps.inHost()) {
    try {
      await deps.openUrl(link);
      return;
    } catch (err) {
      console.warn('[diagnostics] open_url failed:', err);
    }
  }
  deps.openHere(link);
}
