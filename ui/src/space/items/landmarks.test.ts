import { describe, expect, it } from 'vitest';
import { icon, sign } from '../state/ops/fixtures';
import { builtinIcon, OFFERED_ICONS } from './glyphs';
import { iconFrameColour, iconPhotoSrc, iconSize } from './IconBody';
import { draftOf, NEW_ICON_DRAFT, valuesOf, withPhoto } from './iconEditorRules';
import { signColour, signSize } from './Sign';

const JPEG = 'data:image/jpeg;base64,' + 'A'.repeat(40);
const noPhotos = { getIconPhoto: () => undefined, putIconPhoto: () => true, removeIconPhoto: () => {} };

describe('sign colours', () => {
  it.each([
    [{}, 'space', '#FFFFFF'],
    [{}, 'paper', '#15171C'],
    [{ accent: true }, 'space', '#d92d20'],
    [{ accent: true, color: 'gray' as const }, 'space', '#a0a4ae'],
    [{ color: 'gray' as const }, 'paper', '#5a5e68'],
    [{ color: 'red' as const }, 'paper', '#d92d20'],
  ] as const)('%o in %s mode', (parts, mode, colour) => {
    expect(signColour(sign('s', parts), mode)).toBe(colour);
  });

  it.each([[Number.NaN], ['big' as unknown as number], [-3]])('a stored size of %s draws at 56', (size) => {
    expect(signSize(sign('s', { size }))).toBe(56);
  });
});

describe('built-in glyphs', () => {
  it('offers the twelve library icons in order', () => {
    expect(OFFERED_ICONS.map((i) => i.key)).toEqual(['moon', 'solar', 'station', 'rocket', 'reminder', 'health', 'home', 'documents', 'lamp', 'running', 'meal', 'coffee']);
  });

  it.each([['favorite', 'Favorite'], ['books', 'Books']])('still draws the older key %s', (key, label) => {
    expect(builtinIcon(key)?.label).toBe(label);
  });

  it.each([['__proto__'], ['constructor'], ['toString'], ['nope'], [42], [null]])('finds nothing for %s', (key) => {
    expect(builtinIcon(key)).toBeUndefined();
  });
});

describe('icon drawing values', () => {
  it.each([
    ['#8A8AD6', 'space', '#8a8ad6'],
    ['#111111', 'space', '#ffffff'],
    ['#FFF', 'paper', '#000000'],
    ['red; background:url(x)', 'space', '#8A8A8A'],
    ['none', 'space', null],
  ] as const)('frame %s in %s mode draws %s', (frameColor, mode, out) => {
    expect(iconFrameColour(icon('i', { frameColor }), mode)).toBe(out);
  });

  it('shows only safe photos', () => {
    const photoIcon = icon('i', { source: { kind: 'photo', dataUrl: '' } });
    expect(iconPhotoSrc(photoIcon, JPEG)).toBe(JPEG);
    expect(iconPhotoSrc(photoIcon, 'data:image/svg+xml;base64,PHN2Zz4=')).toBeUndefined();
    expect(iconPhotoSrc(icon('i', { source: { kind: 'photo', dataUrl: 'javascript:1' } }), undefined)).toBeUndefined();
  });

  it.each([[undefined, 110], [Number.NaN, 110], [64, 64]])('size %s draws %s', (size, out) => {
    expect(iconSize(icon('i', { size }))).toBe(out);
  });
});

describe('the icon editor values', () => {
  it('starts a new icon as the frameless gray solar system', () => {
    expect(valuesOf(NEW_ICON_DRAFT)).toEqual({ source: { kind: 'builtin', key: 'solar' }, frameColor: '#8A8A8A', noBorder: true });
  });

  it('reads an existing frameless icon with the default colour and trims the label', () => {
    const d = draftOf(icon('i', { frameColor: 'none', label: 'Home' }), noPhotos);
    expect(d).toMatchObject({ colour: '#8A8A8A', noBorder: true, label: 'Home' });
    expect(valuesOf({ ...d, label: '  Home base  ' }).label).toBe('Home base');
    expect(valuesOf({ ...d, label: '   ' })).not.toHaveProperty('label');
  });

  it('names an unnamed icon "Custom" when a photo is chosen, and keeps a given name', () => {
    expect(withPhoto(NEW_ICON_DRAFT, JPEG)).toMatchObject({ label: 'Custom', source: { kind: 'photo', dataUrl: JPEG } });
    expect(withPhoto({ ...NEW_ICON_DRAFT, label: 'Me' }, JPEG).label).toBe('Me');
  });

  it('does not carry an unsafe stored photo into the editor', () => {
    const d = draftOf(icon('i', { source: { kind: 'photo', dataUrl: 'data:image/svg+xml;base64,PHN2Zz4=' } }), noPhotos);
    expect(d.source).toEqual({ kind: 'photo', dataUrl: '' });
  });
});
