// Storage maintenance steps of main-window start-up. Until the maintenance
// work fills them in, start-up measures nothing, is never due for a
// compaction, and migrates nothing.

/** Storage usage in bytes, or null when unknown. */
export async function readStorageUsage(): Promise<number | null> {
  return null;
}

export function isBootCompactionDue(_now: number, _usage: number | null): boolean {
  return false;
}

export async function stripAllRollbackHistory(): Promise<void> {}

export async function compactStorageOnceOnBoot(_usage: number | null): Promise<void> {}

export async function migrateCardTextToStore(): Promise<void> {}
