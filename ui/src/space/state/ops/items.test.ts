import { beforeEach, describe, expect, it, vi } from 'vitest';
import { legacyIconPhotoKey } from '../../../storage/keys';
import { resetIdCounters } from '../ids';
import { appState, globe, icon, photoStore, port, sign } from './fixtures';
import { deleteIcon, iconPhotoData, onIconResize, saveIcon, withLegacyIconPhotos } from './icons';
import { onSpacePortDelete, onSpacePortResize } from './ports';
import { onSignColorChange, onSignEdit, onSignResize } from './signs';

beforeEach(() => resetIdCounters());

describe('signs', () => {
  it.each([
    ['red', { color: 'red', accent: true }],
    ['gray', { color: 'gray' }],
  ] as const)('colour %s', (colour, expected) => {
    const before = appState({ signs: [sign('s', { accent: true })] });
    const s = onSignColorChange(before, 's', colour).signs[0];
    expect(s).toMatchObject(expected);
    if (colour !== 'red') expect(s).not.toHaveProperty('accent');
  });

  it('keeps the old text when the new one is blank', () => {
    const before = appState({ signs: [sign('s', { text: 'Zone A' })] });
    expect(onSignEdit(before, 's', '  \n ')).toBe(before);
    expect(onSignEdit(before, 's', 'Zone\nB').signs[0].text).toBe('Zone\nB');
  });

  it.each([
    ['sign', () => onSignResize(appState({ signs: [sign('s')] }), 's', 500).signs[0].size, 240],
    ['icon', () => onIconResize(appState({ icons: [icon('i')] }), 'i', 10).icons[0].size, 36],
    ['space port', () => onSpacePortResize(appState({ spacePorts: [port('p')] }), 'p', 9999).spacePorts[0].size, 560],
  ])('%s sizes stay in range', (_n, size, expected) => {
    expect(size()).toBe(expected);
  });
});

describe('deleting a space port', () => {
  it('sets its docked globes down beside it by slot, kept on the stage', () => {
    const before = appState({
      spacePorts: [port('p', { x: 0.5, y: 0.05 }), port('q', { x: 0.96, y: 0.5 })],
      globes: [
        globe('s0', { dockedToPortId: 'p', dockSlot: 0 }),
        globe('s3', { dockedToPortId: 'p', dockSlot: 3 }),
        globe('q3', { dockedToPortId: 'q', dockSlot: 3 }),
        globe('free', { x: 0.1, y: 0.1 }),
      ],
    });
    const state = onSpacePortDelete(before, 'p');
    expect(state.spacePorts.map((p) => p.id)).toEqual(['q']);
    expect(state.globes[0].x).toBeCloseTo(0.41);
    expect(state.globes[1].x).toBeCloseTo(0.59);
    expect(state.globes[0]).toMatchObject({ y: 0.12, dockedToPortId: null });
    expect(state.globes[0]).not.toHaveProperty('dockSlot');
    expect(state.globes[2]).toBe(before.globes[2]);
    expect(onSpacePortDelete(state, 'q').globes[2]).toMatchObject({ x: 0.95, y: 0.5 });
  });
});

describe('icons', () => {
  const photo = 'data:image/jpeg;base64,AAAA';

  it('a new photo icon keeps its photo in the store and an empty data URL in the record', () => {
    const photos = photoStore();
    const before = appState({ icons: [icon('a', { x: 0.125, y: 1 / 6 })], globes: [globe('g', { x: 0.875, y: 1 / 6 })] });
    const { state, id } = saveIcon(before, null, { source: { kind: 'photo', dataUrl: photo }, label: 'Me', frameColor: 'none' }, photos);
    expect(state.icons[1]).toMatchObject({ id, source: { kind: 'photo', dataUrl: '' }, label: 'Me', x: 0.125, y: 2.5 / 3 });
    expect(photos.data.get(id as string)).toBe(photo);
  });

  it('keeps the photo inline and warns when the store refuses it', () => {
    const warn = vi.fn();
    const before = appState({ icons: [icon('a')] });
    const values = { source: { kind: 'photo', dataUrl: photo } as const, frameColor: '#fff' };
    const { state } = saveIcon(before, 'a', values, photoStore({}, true), { warn });
    expect(state.icons[0].source).toEqual({ kind: 'photo', dataUrl: photo });
    expect(warn).toHaveBeenCalledWith('[icon photo] separate-storage write failed for a; keeping inline. Photo may be re-saved smaller.');
  });

  it('deleting an icon keeps its photo for undo and leaves attached globes pointing at it', () => {
    localStorage.setItem(legacyIconPhotoKey('a'), photo);
    const photos = photoStore({ a: photo });
    const before = appState({ icons: [icon('a', { source: { kind: 'photo', dataUrl: '' } })], globes: [globe('g', { attachedIconId: 'a' })] });
    const state = deleteIcon(before, 'a');
    expect(state.icons).toEqual([]);
    expect(state.globes).toBe(before.globes);
    // Undo restores the record; its photo must still be found.
    expect(iconPhotoData(before.icons[0], withLegacyIconPhotos(photos))).toBe(photo);
    expect(localStorage.getItem(legacyIconPhotoKey('a'))).toBe(photo);
  });

  it.each([
    ['the store', { a: 'stored' }, 'legacy', 'inline', 'stored'],
    ['the legacy key', {}, 'legacy', 'inline', 'legacy'],
    ['the record', {}, null, 'inline', 'inline'],
  ])('photo data is read from %s first', (_n, stored, legacy, inline, expected) => {
    localStorage.removeItem(legacyIconPhotoKey('a'));
    if (legacy) localStorage.setItem(legacyIconPhotoKey('a'), legacy);
    const i = icon('a', { source: { kind: 'photo', dataUrl: inline } });
    expect(iconPhotoData(i, withLegacyIconPhotos(photoStore(stored)))).toBe(expected);
  });
});
