import { describe, expect, it } from 'vitest';
import { bundleFromFile, jsonDepth } from './fileBundle';

describe('jsonDepth', () => {
  it.each([
    ['{}', 1],
    ['{"a":[1,{"b":2}]}', 3],
    ['"{{{{[[[["', 0],
    ['{"text":"a \\" {[{[ quoted"}', 1],
    ['[[["\\\\"]]]', 3],
  ])('%s → %i', (text, depth) => {
    expect(jsonDepth(text)).toBe(depth);
  });
});

describe('bundleFromFile', () => {
  it('keeps the defined members and per-universe keys, and prototype-named ids as plain entries', () => {
    const raw = JSON.parse(
      '{"localStorage":{"lum-app-state":"{}","lum-card-__proto__-meta":"{}","lum-still-mode":"0","kvo-3d-mindmap-v0":"x","__proto__":"y"},' +
        '"blobs":{"cardSvgs":{"__proto__":"<svg/>","constructor":"<svg/>"},"thumbs":{}},"history":[]}',
    );
    const result = bundleFromFile(raw);
    expect(result.ok).toBe(true);
    if (!result.ok) return;
    expect(Object.keys(result.value)).toEqual(['localStorage', 'blobs']);
    expect(Object.keys(result.value.localStorage)).toEqual(['lum-app-state', 'lum-card-__proto__-meta']);
    expect(Object.keys(result.value.blobs)).toEqual(['cardSvgs']);
    expect(Object.keys(result.value.blobs.cardSvgs ?? {})).toEqual(['__proto__', 'constructor']);
    expect(Object.getPrototypeOf(result.value.blobs.cardSvgs)).toBeNull();
  });
});
