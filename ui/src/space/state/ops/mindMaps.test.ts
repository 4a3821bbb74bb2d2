import { beforeEach, describe, expect, it } from 'vitest';
import { resetIdCounters, setIdSources } from '../ids';
import { appState, dialogs } from './fixtures';
import { createMindMap, deleteMindMap, newMindMap, openMindMapMaker } from './mindMaps';

beforeEach(() => {
  resetIdCounters();
  setIdSources({});
});

describe('mind maps', () => {
  it('a new map holds only the core topic', () => {
    const { state, key } = createMindMap(appState());
    expect(key).toMatch(/^map:/);
    expect(state.mindMaps).toEqual({
      [key]: { id: key, rootId: 'core', nodes: { core: { id: 'core', parentId: null, level: 0, label: 'Core Topic', slot: null } } },
    });
  });

  it('Mind Map Maker with only sphere maps creates a map, and opens that same map next time', () => {
    const start = appState({ mindMaps: { 'globe:g1': newMindMap('globe:g1') } });
    const first = openMindMapMaker(start);
    expect(first.key).toMatch(/^map:/);
    expect(Object.keys(first.state.mindMaps ?? {})).toEqual(['globe:g1', first.key]);
    const second = openMindMapMaker(first.state);
    expect(second.key).toBe(first.key);
    expect(second.state).toBe(first.state);
  });

  it('opens the last standalone map in insertion order', () => {
    const start = appState({ mindMaps: { 'map:b': newMindMap('map:b'), root: newMindMap('root'), 'globe:g': newMindMap('globe:g') } });
    expect(openMindMapMaker(start).key).toBe('root');
  });

  it('never overwrites a map when the made key is taken', () => {
    setIdSources({ now: () => 1000, random: () => 0.5 });
    const once = createMindMap(appState());
    const twice = createMindMap(once.state);
    expect(twice.key).not.toBe(once.key);
    expect(Object.keys(twice.state.mindMaps ?? {})).toHaveLength(2);
  });

  it.each([
    [true, []],
    [false, ['map:a']],
  ])('delete with answer %s leaves %j', (answer, keys) => {
    const ui = dialogs(answer);
    const state = deleteMindMap(appState({ mindMaps: { 'map:a': newMindMap('map:a') } }), 'map:a', ui);
    expect(ui.shown).toEqual(['Delete this mind map? This cannot be undone.']);
    expect(Object.keys(state.mindMaps ?? {})).toEqual(keys);
  });
});
