import { beforeEach, describe, expect, it, vi } from 'vitest';
import type { BoardElement } from '../whiteboard/types';
import { closeSave, dropInitialScene, initialScene, type DrawingStorage, type SceneCodec } from './sceneStore';

type Step = 'setScene' | 'setSnapshot' | 'deleteScene' | 'deleteSnapshot';

function memoryStorage(failAt: Step | null = null) {
  const scenes = new Map<string, string>();
  const svgs = new Map<string, string>();
  const order: string[] = [];
  const step = (name: Step, run: () => void): Promise<void> => {
    order.push(name);
    if (name === failAt) return Promise.reject(new Error(`${name}: quota exceeded`));
    run();
    return Promise.resolve();
  };
  const storage: DrawingStorage = {
    scene: (id) => scenes.get(id),
    snapshot: (id) => svgs.get(id),
    setScene: (id, t) => step('setScene', () => scenes.set(id, t)),
    setSnapshot: (id, s) => step('setSnapshot', () => svgs.set(id, s)),
    deleteScene: (id) => step('deleteScene', () => scenes.delete(id)),
    deleteSnapshot: (id) => step('deleteSnapshot', () => svgs.delete(id)),
  };
  return { storage, scenes, svgs, order };
}

const codec: SceneCodec = {
  serializeScene: (elements) => JSON.stringify({ type: 'board', version: 2, elements }),
  exportSceneSvg: async (elements) => `<svg width="10" height="10">${elements.length}</svg>`,
};

const text = (id: string, t: string): BoardElement => ({ id, type: 'text', text: t, version: 1 });
const appState = { viewBackgroundColor: '#FBFAFC' };

beforeEach(() => {
  vi.spyOn(console, 'log').mockImplementation(() => {});
  vi.spyOn(console, 'warn').mockImplementation(() => {});
  dropInitialScene('c');
});

describe('initial scene', () => {
  it('reads a stored scene once and serves the cache until a save drops it', async () => {
    const m = memoryStorage();
    m.scenes.set('c', JSON.stringify({ elements: [{ id: 'a', type: 'ellipse' }], appState: { viewBackgroundColor: '#ffffff' } }));
    const first = initialScene('c', m.storage);
    expect(first).toMatchObject({ viewBackgroundColor: '#ffffff', scrollToContent: true });
    m.scenes.set('c', '{}');
    expect(initialScene('c', m.storage)).toBe(first);
    await closeSave('c', { elements: [text('t', 'x')], appState, files: {} }, codec, m.storage);
    expect(initialScene('c', m.storage)).not.toBe(first);
  });

  it('opens an unreadable scene empty and a snapshot-only card with the snapshot as one picture', () => {
    const m = memoryStorage();
    m.scenes.set('c', '{broken');
    expect(initialScene('c', m.storage)).toBeNull();
    const n = memoryStorage();
    n.svgs.set('d', '<svg width="120" height="80"/>');
    dropInitialScene('d');
    expect(initialScene('d', n.storage, () => 5)?.elements).toEqual([expect.objectContaining({ type: 'image', width: 120, height: 80 })]);
    expect(initialScene('e', memoryStorage().storage)).toBeNull();
  });
});

describe('closing', () => {
  it('stores scene and snapshot and reports the drawing text', async () => {
    const m = memoryStorage();
    const out = await closeSave('c', { elements: [text('a', 'one'), text('b', 'two')], appState, files: {} }, codec, m.storage);
    expect(out).toBe('one\n\ntwo');
    expect(m.svgs.get('c')).toBe('<svg width="10" height="10">2</svg>');
    expect(JSON.parse(m.scenes.get('c') ?? '{}').elements).toHaveLength(2);
  });

  it('an emptied drawing removes scene and snapshot, the deletes issued after the scene write', async () => {
    const m = memoryStorage();
    m.scenes.set('c', 'old');
    m.svgs.set('c', '<svg/>');
    const gone = { ...text('a', 'x'), isDeleted: true };
    expect(await closeSave('c', { elements: [gone], appState, files: {} }, codec, m.storage)).toBe('');
    expect(m.order).toEqual(['setScene', 'deleteSnapshot', 'deleteScene']);
    expect(m.scenes.has('c')).toBe(false);
    expect(m.svgs.has('c')).toBe(false);
  });

  it.each<Step>(['setScene', 'setSnapshot'])('a failing %s is logged, the editor still closes with the text', async (failAt) => {
    const m = memoryStorage(failAt);
    m.scenes.set('c', 'before');
    m.svgs.set('c', '<svg>before</svg>');
    const out = await closeSave('c', { elements: [text('a', 'kept')], appState, files: {} }, codec, m.storage);
    expect(out).toBe('kept');
    expect(console.warn).toHaveBeenCalledWith('[InkboardCanvas] close-save failed for c:', expect.objectContaining({ message: `${failAt}: quota exceeded` }));
    if (failAt === 'setScene') expect(m.scenes.get('c')).toBe('before');
    if (failAt === 'setSnapshot') expect(m.svgs.get('c')).toBe('<svg>before</svg>');
  });

  it('a failing export keeps the stored snapshot as it was', async () => {
    const m = memoryStorage();
    m.svgs.set('c', '<svg>before</svg>');
    const broken: SceneCodec = { ...codec, exportSceneSvg: () => Promise.reject(new Error('export')) };
    expect(await closeSave('c', { elements: [text('a', 'x')], appState, files: {} }, broken, m.storage)).toBe('x');
    expect(m.svgs.get('c')).toBe('<svg>before</svg>');
  });
});
