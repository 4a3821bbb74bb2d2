// Every storage key and name this app uses. Keys beginning `lum-` are
// per-universe (packed into bundles, replaced on a switch) unless they are in
// GLOBAL_KEYS, which describes the installation and survives every switch.

export const KEY_PREFIX = 'lum-';

// Per-universe key-value keys.
export const KEY_APP_STATE = 'lum-app-state';
export const KEY_VIEW_MODE = 'lum-view-mode';
export const KEY_MM_INBOX = 'lum-mm-inbox';
export const KEY_MM_OUTBOX = 'lum-mm-outbox';
export const KEY_ROLLBACK_HISTORY_CLEARED = 'lum-rollback-history-cleared';
export const KEY_STORAGE_COMPACTED_V1 = 'lum-storage-compacted-v1';
export const KEY_STORAGE_COMPACT_TS = 'lum-storage-compact-ts';
export const KEY_STORAGE_COMPACT_BASELINE = 'lum-storage-compact-baseline';
export const KEY_STORAGE_BLOAT_ATTEMPT = 'lum-storage-bloat-attempt';
export const KEY_COMPACT_SKIP_ONCE = 'lum-compact-skip-once';
export const KEY_DIAGNOSTICS_LOG = 'lum-diagnostics-log';
export const KEY_INSTRUMENTATION_LOG = 'lum-instrumentation-log';

// Global key-value keys.
export const KEY_ACTIVE_UNIVERSE_ID = 'lum-active-universe-id';
export const KEY_UNIVERSE_REGISTRY = 'lum-universe-registry';
export const KEY_INDEX_PINNED = 'lum-index-pinned';
export const KEY_STILL_MODE = 'lum-still-mode';
export const KEY_TIMER_REGISTRY = 'lum-timer-registry';
export const KEY_TOURS_DONE = 'lum-tours-done';
export const KEY_BACKUP_FOLDER = 'lum-backup-folder';
export const KEY_ICON_LIBRARY_SLOT_PREFIX = 'lum-icon-library-slot-';
export const ICON_LIBRARY_SLOTS = [1, 2, 3] as const;
export type IconLibrarySlot = (typeof ICON_LIBRARY_SLOTS)[number];
export const KEY_PENDING_ORPHANS = 'lum-pending-orphans';
export const KEY_STORAGE_MIGRATION_VERSION = 'lum-storage-migration-version';
export const KEY_TERMS_ACCEPTANCE = 'lum-terms-acceptance';
/** Kept from older versions: never read or written, listed so leftovers are never packed. */
export const KEY_DRIVE_BACKUP_PREFS = 'lum-drive-backup-prefs';
export const KEY_SYNC_SEQ = 'lum-sync-seq';
/** Installation-wide time of the last compaction (the per-universe one travels with bundles). */
export const KEY_STORAGE_COMPACT_GLOBAL_TS = 'lum-storage-compact-global-ts';
/** Present while a database rebuild runs: where its backup is and what it must restore. */
export const KEY_COMPACTION_REBUILD = 'lum-compaction-rebuild';
/** Card text a window kept on leaving, before its database write could finish. */
export const KEY_CARD_TEXT_UNSAVED = 'lum-card-text-unsaved';

export function iconLibrarySlotKey(slot: IconLibrarySlot): string {
  return KEY_ICON_LIBRARY_SLOT_PREFIX + String(slot);
}

export const GLOBAL_KEYS: ReadonlySet<string> = new Set([
  KEY_STILL_MODE,
  KEY_INDEX_PINNED,
  KEY_ACTIVE_UNIVERSE_ID,
  KEY_UNIVERSE_REGISTRY,
  KEY_TIMER_REGISTRY,
  KEY_TOURS_DONE,
  KEY_BACKUP_FOLDER,
  ...ICON_LIBRARY_SLOTS.map(iconLibrarySlotKey),
  KEY_DRIVE_BACKUP_PREFS,
  KEY_PENDING_ORPHANS,
  KEY_SYNC_SEQ,
  KEY_STORAGE_MIGRATION_VERSION,
  KEY_TERMS_ACCEPTANCE,
  KEY_STORAGE_COMPACT_GLOBAL_TS,
  KEY_COMPACTION_REBUILD,
  KEY_CARD_TEXT_UNSAVED,
]);

export function isGlobalKey(key: string): boolean {
  return GLOBAL_KEYS.has(key);
}

/** Per-universe: begins `lum-` and is not global. Card meta keys are included. */
export function isPerUniverseKey(key: string): boolean {
  return key.startsWith(KEY_PREFIX) && !GLOBAL_KEYS.has(key);
}

// Card meta keys: `lum-card-<id>-meta`; the id may itself contain hyphens.
const CARD_PREFIX = 'lum-card-';
const META_SUFFIX = '-meta';
const SVG_SUFFIX = '-svg';

function between(key: string, prefix: string, suffix: string): string | null {
  if (!key.startsWith(prefix) || !key.endsWith(suffix)) return null;
  if (key.length < prefix.length + suffix.length) return null;
  const id = key.slice(prefix.length, key.length - suffix.length);
  return id === '' ? null : id;
}

export function cardMetaKey(cardId: string): string {
  return CARD_PREFIX + cardId + META_SUFFIX;
}

/** The card id of a card meta key (everything between the prefix and `-meta`), else null. */
export function parseCardMetaKey(key: string): string | null {
  return between(key, CARD_PREFIX, META_SUFFIX);
}

export function isCardMetaKey(key: string): boolean {
  return parseCardMetaKey(key) !== null;
}

/** Drawing SVG under the key-value store, written by older versions. */
export function legacyCardSvgKey(cardId: string): string {
  return CARD_PREFIX + cardId + SVG_SUFFIX;
}

export function parseLegacyCardSvgKey(key: string): string | null {
  return between(key, CARD_PREFIX, SVG_SUFFIX);
}

const ICON_PHOTO_PREFIX = 'lum-icon-photo-';

/** Icon photo data URL under the key-value store, written by older versions. */
export function legacyIconPhotoKey(iconId: string): string {
  return ICON_PHOTO_PREFIX + iconId;
}

export function parseLegacyIconPhotoKey(key: string): string | null {
  if (!key.startsWith(ICON_PHOTO_PREFIX)) return null;
  const id = key.slice(ICON_PHOTO_PREFIX.length);
  return id === '' ? null : id;
}

// Session store keys (per window, never packed).
export const SESSION_INDEX_JUMP = 'lum-index-jump';
export const SESSION_INDEX_EXPANDED = 'lum-index-expanded';
export const SESSION_PRESENTER_RECLAIMED = 'lum-presenter-reclaimed';
/** Names the universe whose stored record must rebuild a live state a failed switch left damaged. */
export const SESSION_LIVE_DAMAGED = 'lum-live-damaged';

// Keys of the mind map board (own prefix, never packed).
export const KVO_PREFIX = 'kvo-';
export const KVO_MM_VIEWMODE = 'kvo-mm-viewmode';
export const KVO_MM_L1TITLES = 'kvo-mm-l1titles';
export const KVO_MM_L2TITLES = 'kvo-mm-l2titles';
export const KVO_MM_L3TITLES = 'kvo-mm-l3titles';
export const KVO_3D_MINDMAP = 'kvo-3d-mindmap-v0';
export const KVO_3D_MINDMAP_MAPS = 'kvo-3d-mindmap-v0-maps';

// Object databases.
export const DB_BLOBS = 'lum-blobs';
export const DB_CARDTEXT = 'lum-cardtext';
export const DB_UNIVERSES = 'lum-universes';
export const DB_CALENDAR_FEED = 'lum-calendar-feed';
export const DB_PRESENTER = 'lum-presenter';

// Broadcast channels.
export const CHANNEL_CARDS = 'lum-cards';
export const CHANNEL_TODAY = 'lum-today';
/** The Today window's name is the same as its channel. */
export const WINDOW_TODAY = CHANNEL_TODAY;

// Window events.
export const EVENT_STORAGE_ERROR = 'lum-storage-error';
export const EVENT_IDB_DELETE_BLOCKED = 'lum-idb-delete-blocked';
export const EVENT_CHECK_UPDATES = 'lum-check-updates';
export const EVENT_OPEN_LINK_CALENDAR = 'lum-open-link-calendar';

// Element ids.
export const ELEMENT_MAINTENANCE_SPLASH = 'lum-maintenance-splash';
export const ELEMENT_MAINTENANCE_MSG = 'lum-maintenance-msg';
export const ELEMENT_MAINTENANCE_SKIP = 'lum-maintenance-skip';
export const ELEMENT_BOOT_ERROR = 'lum-boot-error';
export const ELEMENT_BOOT_ERROR_MSG = 'lum-boot-error-msg';

// File name prefixes.
export const FILE_SAFETY_PREFIX = 'lum-safety-';
export const FILE_CARDTEXT_BACKUP_PREFIX = 'lum-cardtext-backup-';
export const FILE_DIAGNOSTIC_PREFIX = 'lum-diagnostic-';
export const FOLDER_PRE_COMPACTION_PREFIX = 'pre-compaction-';

/** `lum-view-mode`: anything but "paper" reads as "space". */
export type ViewMode = 'space' | 'paper';
export function readViewMode(value: string | null): ViewMode {
  return value === 'paper' ? 'paper' : 'space';
}
