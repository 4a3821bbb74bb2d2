import { describe, expect, it } from 'vitest';
import { appState, globe } from '../../space/state/ops/fixtures';
import { newMindMap } from '../../space/state/ops/mindMaps';
import type { MindMap } from '../../space/state/types';
import { buildMindMapIndex } from './gridModel';

function mapWith(key: string, core: string, extra: number): MindMap {
  const base = newMindMap(key);
  const nodes: MindMap['nodes'] = { ...base.nodes, core: { ...base.nodes.core, label: core } };
  for (let i = 0; i < extra; i++) nodes[`n${i}`] = { id: `n${i}`, parentId: 'core', level: 1, label: `x${i}`, slot: `R1_+X` };
  return { ...base, nodes };
}

describe('mind map index', () => {
  it('sorts maps by topic, treats a core-only globe map as none, and counts', () => {
    const state = appState({
      globes: [{ ...globe('g1'), title: 'Zeta' }, { ...globe('g2'), title: 'alpha' }, { ...globe('g3'), title: '' }],
      mindMaps: {
        'map:b': mapWith('map:b', 'beta', 0),
        'map:a': mapWith('map:a', '  ', 2),
        'globe:g1': mapWith('globe:g1', 'Core Topic', 1),
        'globe:g2': mapWith('globe:g2', 'only core', 0),
        'globe:gone': mapWith('globe:gone', 'orphan', 3),
      },
    });
    const index = buildMindMapIndex(state);
    expect(index.maps).toEqual([
      { key: 'map:b', topic: 'beta', nodeCount: 1 },
      { key: 'map:a', topic: 'Untitled map', nodeCount: 3 },
    ]);
    expect(index.spheres.map((s) => [s.title, s.map])).toEqual([
      ['alpha', null],
      ['Untitled', null],
      ['Zeta', { topic: 'Core Topic', nodeCount: 2 }],
    ]);
    expect(index.countLine).toBe('3 maps · 1/3 spheres');
  });

  it.each([
    [0, 0, '0 maps · 0/0 spheres'],
    [1, 1, '1 map · 0/1 sphere'],
  ])('count line with %i maps and %i globes', (maps, globes, line) => {
    const state = appState({
      globes: Array.from({ length: globes }, (_, i) => globe(`g${i}`)),
      mindMaps: Object.fromEntries(Array.from({ length: maps }, (_, i) => [`map:${i}`, mapWith(`map:${i}`, 't', 0)])),
    });
    expect(buildMindMapIndex(state).countLine).toBe(line);
  });
});
