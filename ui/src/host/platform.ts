// What differs between the systems the app runs on, as the user reads it:
// how shortcuts are written and the words that name the system's own
// facilities. macOS keeps its texts word for word; everywhere else the
// shortcuts say Ctrl and the words are generic.

export type Platform = 'mac' | 'other';

interface NavigatorLike {
  platform?: string;
  userAgent?: string;
  userAgentData?: { platform?: string };
}

export function detectPlatform(nav: NavigatorLike | undefined = typeof navigator === 'undefined' ? undefined : navigator): Platform {
  if (!nav) return 'other';
  const name = nav.userAgentData?.platform || nav.platform || nav.userAgent || '';
  return /mac/i.test(name) && !/iphone|ipad/i.test(name) ? 'mac' : 'other';
}

let current: Platform = detectPlatform();

export function platform(): Platform {
  return current;
}

/** Tests set the platform they describe. */
export function setPlatformForTesting(p: Platform): void {
  current = p;
}

// Modifier glyphs in the order they are written after "Ctrl".
const MODIFIERS: readonly (readonly [string, string])[] = [
  ['⇧', 'Shift'],
  ['⌥', 'Alt'],
];

/**
 * Rewrites the shortcuts inside a text for the platform: "⇧⌘Z" becomes
 * "Ctrl+Shift+Z", "⌘-click" "Ctrl-click", "⌃ scroll" "Ctrl scroll".
 */
export function formatShortcuts(text: string, p: Platform = current): string {
  if (p === 'mac') return text;
  return text
    .replace(/([⇧⌥]*)⌘([⇧⌥]*)(-|\s)?(\S?)/gu, (_m, before: string, after: string, sep: string | undefined, key: string) => {
      const mods = before + after;
      const names = MODIFIERS.filter(([glyph]) => mods.includes(glyph)).map(([, name]) => name);
      const head = ['Ctrl', ...names].join('+');
      if (sep !== undefined) return `${head}${sep}${key}`;
      return key === '' ? head : `${head}+${key}`;
    })
    .replace(/⌃/gu, 'Ctrl');
}

export type PlatformWord = 'yourMachine' | 'yourMachines' | 'ownBackup' | 'backupOn' | 'keychainOfMachine' | 'systemFeatures' | 'fileManager';

const WORDS: Readonly<Record<PlatformWord, Readonly<Record<Platform, string>>>> = {
  yourMachine: { mac: 'your Mac', other: 'your computer' },
  yourMachines: { mac: 'your Mac’s', other: 'your computer’s' },
  ownBackup: { mac: 'your Mac’s own backup (Time Machine)', other: 'your computer’s own backups' },
  backupOn: { mac: 'Keep Time Machine on for the rest.', other: 'Keep your backups running for the rest.' },
  keychainOfMachine: { mac: 'your Mac’s Keychain', other: 'your keyring' },
  systemFeatures: { mac: 'macOS system features from Apple', other: 'features of your system' },
  fileManager: { mac: 'Finder', other: 'file manager' },
};

export function platformWord(word: PlatformWord, p: Platform = current): string {
  return WORDS[word][p];
}
