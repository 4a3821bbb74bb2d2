// One-time migrations of older data: rollback history dropped from every
// stored universe, and card text moved out of the key-value store into the
// card text store (with a backup file first, inside the host).

import { cardTextStore } from '../cardTextStore';
import { kvGet, kvKeys, kvRemove, kvSet } from '../facilities/kv';
import { FILE_CARDTEXT_BACKUP_PREFIX, KEY_ROLLBACK_HISTORY_CLEARED, KEY_STORAGE_MIGRATION_VERSION, parseCardMetaKey } from '../keys';
import { dbGetAll, dbPut } from '../universes/db';
import { refreshUniverseRegistryMirror } from '../universes/registry';
import { fileStamp } from './names';
import { joinPath, safetyHost, type SafetyHost } from './safetyHost';

export const STORAGE_MIGRATION_KEY = KEY_STORAGE_MIGRATION_VERSION;
export const STORAGE_MIGRATION_TARGET = 1;

export async function stripAllRollbackHistory(): Promise<void> {
  if (kvGet(KEY_ROLLBACK_HISTORY_CLEARED) !== null) return;
  try {
    let n = 0;
    for (const r of await dbGetAll()) {
      if (!Array.isArray(r.history) || r.history.length === 0) continue;
      await dbPut({ ...r, history: [] });
      n++;
    }
    kvSet(KEY_ROLLBACK_HISTORY_CLEARED, '1');
    if (n > 0) console.info(`[universes] A1: cleared rollback history from ${n} universe(s).`);
    if (n > 0) await refreshUniverseRegistryMirror().catch(() => {});
  } catch (err) {
    console.warn('[universes] stripAllRollbackHistory failed (will retry next boot):', err);
  }
}

type CardMetaRecord = Record<string, unknown>;

function collectLegacyCardText(): Map<string, CardMetaRecord> {
  const found = new Map<string, CardMetaRecord>();
  try {
    for (const key of kvKeys()) {
      const id = parseCardMetaKey(key);
      if (id === null) continue;
      const text = kvGet(key);
      if (!text) continue;
      try {
        const parsed: unknown = JSON.parse(text);
        if (typeof parsed === 'object' && parsed !== null && !Array.isArray(parsed)) found.set(id, parsed as CardMetaRecord);
      } catch {
        /* not JSON: skipped */
      }
    }
  } catch (err) {
    console.warn('[cardTextMigration] localStorage scan failed:', err);
  }
  return found;
}

function cleanUp(): void {
  try {
    let removed = 0;
    for (const key of kvKeys()) {
      const id = parseCardMetaKey(key);
      if (id === null || cardTextStore.get(id) === undefined) continue;
      kvRemove(key);
      removed++;
    }
    if (removed > 0) console.info(`[cardTextMigration] T6: removed ${removed} legacy localStorage card-text keys.`);
  } catch (err) {
    console.warn('[cardTextMigration] T6 cleanup failed (harmless):', err);
  }
}

export async function migrateCardTextToStore(host: SafetyHost = safetyHost(), now: Date = new Date()): Promise<void> {
  const version = Number(kvGet(STORAGE_MIGRATION_KEY));
  if (kvGet(STORAGE_MIGRATION_KEY) !== null && version >= STORAGE_MIGRATION_TARGET) {
    cleanUp();
    return;
  }
  const collected = collectLegacyCardText();
  if (collected.size === 0) {
    kvSet(STORAGE_MIGRATION_KEY, String(STORAGE_MIGRATION_TARGET));
    return;
  }
  if (host.isHost()) {
    try {
      const folder = await host.folder();
      if (folder) {
        const path = joinPath(folder, `${FILE_CARDTEXT_BACKUP_PREFIX}${fileStamp(now)}.json`);
        await host.writeText(path, JSON.stringify(Object.fromEntries(collected), null, 2));
        console.info(`[cardTextMigration] backed up card-text to ${path}`);
      }
    } catch (err) {
      console.warn('[cardTextMigration] Roz Oder backup failed (continuing):', err);
    }
  }
  let merged = 0;
  try {
    for (const [id, record] of collected) {
      if (cardTextStore.get(id) !== undefined) continue;
      cardTextStore.merge(id, record);
      merged++;
    }
    await cardTextStore.flush();
  } catch (err) {
    console.warn('[cardTextMigration] write/flush failed — leaving flag unset; localStorage fallback stays active:', err);
    return;
  }
  if ([...collected.keys()].some((id) => cardTextStore.get(id) === undefined)) {
    console.warn('[cardTextMigration] verify failed — not marking done; fallback continues.');
    return;
  }
  kvSet(STORAGE_MIGRATION_KEY, String(STORAGE_MIGRATION_TARGET));
  console.info(`[cardTextMigration] migrated ${merged}/${collected.size} card-text entries to IDB (verified).`);
  cleanUp();
}
