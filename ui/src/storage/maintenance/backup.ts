// The backup written before the databases are rebuilt: one .verse file per
// stored universe plus the open universe's live state (with every blob the
// blob store holds), in a fresh `pre-compaction-<stamp>` folder.

import { buildUniverseExportJson } from '../bundle/exportText';
import { FOLDER_PRE_COMPACTION_PREFIX } from '../keys';
import type { UniverseBundle, UniverseRecord } from '../universes/types';
import { backupFileNames, fileStamp, uniqueName } from './names';
import { joinPath, type SafetyHost } from './safetyHost';

export interface BackupEntry {
  id: string;
  name: string;
  createdAt: number;
  updatedAt: number;
  file: string;
}

export interface Backup {
  folder: string;
  universes: BackupEntry[];
  /** File of the live state, when one was given. */
  live: string | null;
}

export type BackupResult =
  | { status: 'written'; backup: Backup }
  | { status: 'failed'; error: unknown }
  | { status: 'unavailable' };

export interface LiveCopy {
  id: string;
  name: string;
  bundle: UniverseBundle;
}

export async function writePreCompactionBackup(
  records: readonly UniverseRecord[],
  live: LiveCopy | null,
  host: SafetyHost,
  now: Date = new Date(),
): Promise<BackupResult> {
  let inHost: boolean;
  try {
    inHost = host.isHost();
  } catch {
    return { status: 'unavailable' };
  }
  if (!inHost) return { status: 'unavailable' };
  try {
    const root = await host.folder();
    if (!root) return { status: 'failed', error: new Error('no Safety Copies folder') };
    const existing = new Set(await host.list(root));
    const folder = joinPath(root, uniqueName(`${FOLDER_PRE_COMPACTION_PREFIX}${fileStamp(now)}`, '', existing));
    await host.mkdir(folder);
    const named = [...records.map((r) => ({ id: r.id, name: r.name })), ...(live ? [{ id: live.id, name: `${live.name} live` }] : [])];
    const files = backupFileNames(named);
    const universes: BackupEntry[] = [];
    for (const [i, r] of records.entries()) {
      await host.writeText(joinPath(folder, files[i]), await buildUniverseExportJson(r, r.name, now));
      universes.push({ id: r.id, name: r.name, createdAt: r.createdAt, updatedAt: r.updatedAt, file: files[i] });
    }
    let liveFile: string | null = null;
    if (live) {
      liveFile = files[records.length];
      await host.writeText(joinPath(folder, liveFile), await buildUniverseExportJson(live, live.name, now));
    }
    // A copy that overwrote another would show here as a missing file.
    const written = await host.list(folder);
    const expected = files.length;
    if (written.length !== expected || files.some((f) => !written.includes(f))) {
      throw new Error(`backup holds ${written.length} of ${expected} files`);
    }
    return { status: 'written', backup: { folder, universes, live: liveFile } };
  } catch (err) {
    console.warn('[universes] pre-compaction backup failed:', err);
    return { status: 'failed', error: err };
  }
}
