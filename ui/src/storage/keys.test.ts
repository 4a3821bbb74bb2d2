import { describe, expect, it } from 'vitest';
import {
  cardMetaKey,
  isGlobalKey,
  isPerUniverseKey,
  legacyCardSvgKey,
  legacyIconPhotoKey,
  parseCardMetaKey,
  parseLegacyCardSvgKey,
  parseLegacyIconPhotoKey,
  readViewMode,
} from './keys';

describe('key space', () => {
  it.each([
    ['lum-card-c2-mu4jnebe-qi8x-meta', 'c2-mu4jnebe-qi8x'],
    ['lum-card-c-0123456789abcdef-meta', 'c-0123456789abcdef'],
    ['lum-card-x-meta-meta', 'x-meta'],
    ['lum-card--meta', null],
    ['lum-card-meta', null],
    ['lum-card-c1-svg', null],
    ['lum-cards-c1-meta', null],
  ])('card meta key %s yields %s', (key, id) => {
    expect(parseCardMetaKey(key)).toBe(id);
  });

  it.each(['c2-mu4jnebe-qi8x', 'c-ab-cd', 'meta'])('round-trips id %s through every key form', (id) => {
    expect(parseCardMetaKey(cardMetaKey(id))).toBe(id);
    expect(parseLegacyCardSvgKey(legacyCardSvgKey(id))).toBe(id);
    expect(parseLegacyIconPhotoKey(legacyIconPhotoKey(id))).toBe(id);
  });

  it.each([
    ['lum-app-state', 'universe'],
    ['lum-storage-compact-ts', 'universe'],
    ['lum-diagnostics-log', 'universe'],
    ['lum-mm-inbox', 'universe'],
    ['lum-card-c1-meta', 'universe'],
    ['lum-active-universe-id', 'global'],
    ['lum-icon-library-slot-3', 'global'],
    ['lum-sync-seq', 'global'],
    ['lum-icon-library-slot-4', 'universe'],
    ['kvo-mm-viewmode', 'neither'],
    ['other', 'neither'],
  ])('%s is %s', (key, scope) => {
    expect(isGlobalKey(key)).toBe(scope === 'global');
    expect(isPerUniverseKey(key)).toBe(scope === 'universe');
  });

  it.each([
    ['paper', 'paper'],
    ['space', 'space'],
    ['PAPER', 'space'],
    [null, 'space'],
  ])('view mode %s reads as %s', (value, mode) => {
    expect(readViewMode(value)).toBe(mode);
  });
});
