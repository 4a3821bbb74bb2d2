import { describe, expect, it } from 'vitest';
import { detectPlatform, formatShortcuts, platformWord } from './platform';

describe('formatShortcuts', () => {
  it.each([
    ['⌘K', 'Ctrl+K'],
    ['⌘;', 'Ctrl+;'],
    ['⌘Z / ⇧⌘Z', 'Ctrl+Z / Ctrl+Shift+Z'],
    ['⌘-click', 'Ctrl-click'],
    ['⌃ scroll', 'Ctrl scroll'],
    ['⌃-scroll (or pinch) zooms.', 'Ctrl-scroll (or pinch) zooms.'],
    ['Search (⌘F)', 'Search (Ctrl+F)'],
    ['⌘K makes a card, ⌘; opens the floating palette.', 'Ctrl+K makes a card, Ctrl+; opens the floating palette.'],
    ['⌘B for bold, ⌘Z / ⇧⌘Z for undo', 'Ctrl+B for bold, Ctrl+Z / Ctrl+Shift+Z for undo'],
    ['no shortcut here', 'no shortcut here'],
  ])('%s reads %s off macOS', (mac, other) => {
    expect(formatShortcuts(mac, 'other')).toBe(other);
    expect(formatShortcuts(mac, 'mac')).toBe(mac);
  });
});

describe('detectPlatform', () => {
  it.each([
    [{ platform: 'MacIntel' }, 'mac'],
    [{ userAgentData: { platform: 'macOS' } }, 'mac'],
    [{ platform: 'Linux x86_64' }, 'other'],
    [{ userAgent: 'Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/605.1.15' }, 'other'],
    [{ platform: 'iPad' }, 'other'],
    [undefined, 'other'],
  ] as const)('%j is %s', (nav, expected) => {
    expect(detectPlatform(nav)).toBe(expected);
  });
});

describe('platformWord', () => {
  it('keeps the macOS words and names no macOS facility elsewhere', () => {
    expect(platformWord('keychainOfMachine', 'mac')).toBe('your Mac’s Keychain');
    for (const w of ['yourMachine', 'ownBackup', 'backupOn', 'keychainOfMachine', 'systemFeatures', 'fileManager'] as const) {
      expect(platformWord(w, 'other')).not.toMatch(/Mac|Time Machine|Keychain|Finder|Apple/);
    }
  });
});
