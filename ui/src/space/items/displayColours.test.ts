import { describe, expect, it } from 'vitest';
import type { Globe, Icon } from '../state/types';
import { galleryColours, hostAlertState } from './displayColours';

const globe = (extra: Partial<Globe> = {}): Globe => ({ id: 'g', title: 'G', x: 0.5, y: 0.5, ringColor: '#9298A3', cardIds: ['a', 'b'], ...extra });
const icon = (frameColor: string): Icon => ({ id: 'i', source: { kind: 'builtin', key: 'moon' }, frameColor, x: 0.2, y: 0.2 });

describe('gallery colours', () => {
  it.each([
    ['own colours', globe({ ringColor: '#16C25A', wireframeColor: '#1E9BFF' }), undefined, null, 'space', { ring: '#16C25A', wireframe: '#1E9BFF' }],
    ['defaults', globe(), undefined, null, 'space', { ring: '#9298A3', wireframe: '#80848E' }],
    ['attached, default colours take the frame', globe(), icon('#FF7A00'), null, 'space', { ring: '#FF7A00', wireframe: '#FF7A00' }],
    ['attached, own ring kept', globe({ ringColor: '#16C25A' }), icon('#FF7A00'), null, 'space', { ring: '#16C25A', wireframe: '#FF7A00' }],
    ['frameless icon changes nothing', globe(), icon('none'), null, 'space', { ring: '#9298A3', wireframe: '#80848E' }],
    ['due alert', globe({ ringColor: '#16C25A' }), icon('#FF7A00'), 'alert', 'space', { ring: '#FF6452', wireframe: '#FF6452' }],
    ['due highlight', globe(), undefined, 'highlight', 'space', { ring: '#FFDE3D', wireframe: '#FFDE3D' }],
    ['theme-neutral black in space', globe({ ringColor: '#111111', wireframeColor: '#fff' }), undefined, null, 'space', { ring: '#ffffff', wireframe: '#ffffff' }],
    ['theme-neutral white in paper', globe({ ringColor: '#FFFFFF' }), undefined, null, 'paper', { ring: '#000000', wireframe: '#80848E' }],
  ] as const)('%s', (_label, g, i, alert, mode, expected) => {
    expect(galleryColours(g, i, alert, mode)).toEqual(expected);
  });
});

describe('host alert state', () => {
  it.each([
    [new Set(['a']), new Set(['b']), 'alert'],
    [new Set<string>(), new Set(['b']), 'highlight'],
    [new Set(['z']), new Set<string>(), null],
  ])('alerts %o, highlights %o → %s', (alertCardIds, highlightCardIds, expected) => {
    expect(hostAlertState(['a', 'b'], { alertCardIds, highlightCardIds })).toBe(expected);
  });
});
