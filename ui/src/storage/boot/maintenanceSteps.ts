// Storage maintenance steps of main-window start-up.

export { readStorageUsage } from '../maintenance/compaction';
export { compactStorageOnceOnBoot, isBootCompactionDue } from '../maintenance/cadence';
export { migrateCardTextToStore, stripAllRollbackHistory } from '../maintenance/migrations';
export { restoreInterruptedRebuild } from '../maintenance/marker';
