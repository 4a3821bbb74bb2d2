import { describe, expect, it } from 'vitest';
import { emptyAppState } from '../../space/state/appState';
import type { AppState, Globe, MindMap } from '../../space/state/types';
import { formatMb, menuPosition, previewText, previewTop } from './format';
import { buildUniverseTree, headlineFromRecordText, mindMapTitle } from './tree';

const globe = (id: string, extra: Partial<Globe> = {}): Globe => ({ id, title: id.toUpperCase(), x: 0.5, y: 0.5, ringColor: '#9298A3', cardIds: [], ...extra });
const map = (nodes: number, title?: string, rootLabel = 'Core topic'): MindMap => ({
  id: 'm',
  rootId: 'n0',
  title,
  nodes: Object.fromEntries(
    Array.from({ length: nodes }, (_, i) => [`n${i}`, { id: `n${i}`, parentId: i ? 'n0' : null, level: i ? 1 : 0, label: i ? `child ${i}` : rootLabel, slot: null }]),
  ),
});
const titles = (id: string) => (id === 'c1' ? 'First' : 'Untitled');

describe('universe tree', () => {
  it('tells each globe and cube where it sits', () => {
    const state: AppState = emptyAppState({
      globes: [
        globe('g1', { title: '' }),
        globe('moon', { moonOfGlobeId: 'g1' }),
        globe('att', { attachedIconId: 'i1' }),
        globe('att2', { attachedIconId: 'i2' }),
        globe('att3', { attachedIconId: 'i3' }),
        globe('lost', { attachedIconId: 'gone' }),
      ],
      icons: [
        { id: 'i1', source: { kind: 'builtin', key: 'rocket' }, label: 'Launch', frameColor: 'none', x: 0, y: 0 },
        { id: 'i2', source: { kind: 'builtin', key: 'rocket' }, frameColor: 'none', x: 0, y: 0 },
        { id: 'i3', source: { kind: 'photo', dataUrl: 'data:,' }, frameColor: 'none', x: 0, y: 0 },
      ],
      cubes: [{ id: 'k1', title: 'Box', x: 0, y: 0, cardIds: ['c1'], moonOfGlobeId: null, moonAngle0: 0, orbitPathId: 'o1' }],
    });
    const tree = buildUniverseTree(state, titles);
    expect(tree.globes.map((g) => [g.title, g.context])).toEqual([
      ['Untitled', null],
      ['MOON', 'orbiting Untitled'],
      ['ATT', 'attached to Launch'],
      ['ATT2', 'attached to rocket icon'],
      ['ATT3', 'attached to photo icon'],
      ['LOST', 'attached to an icon'],
    ]);
    expect(tree.cubes).toEqual([{ id: 'k1', title: 'Box', context: 'on orbit path', cards: [{ id: 'c1', title: 'First' }] }]);
    expect(tree.otherContent).toBe(true);
  });

  it('shows a globe map only beyond its root, and names other maps by title, core label, then key', () => {
    const state = emptyAppState({
      globes: [globe('g1'), globe('g2')],
      mindMaps: {
        'globe:g1': map(1, 'Lonely'),
        'globe:g2': map(3, 'mind map', 'Roots'),
        root: map(2, ''),
        'map:a': map(1, 'Mind Map'),
        'map:empty': map(0),
        other: map(1, 'Solo'),
        x: map(2),
      },
    });
    const tree = buildUniverseTree(state, titles);
    expect(tree.globes.map((g) => [g.mindMapKey, g.mindMapTitle])).toEqual([
      [null, null],
      ['globe:g2', 'Roots'],
    ]);
    expect(tree.maps).toEqual([
      { key: 'root', title: 'Overview map' },
      { key: 'map:a', title: 'Mind Map' },
      { key: 'x', title: 'Mind Map' },
    ]);
    expect(mindMapTitle(map(2, '  Plans '))).toBe('Plans');
  });

  it.each([
    [undefined, 'Untitled'],
    ['{"headline":"Hello"}', 'Hello'],
    ['{"headline":"  "}', 'Untitled'],
    ['{broken', 'Untitled'],
    ['null', 'Untitled'],
    ['{"headline":42}', 'Untitled'],
  ])('card record %j has the title %j', (text, title) => {
    expect(headlineFromRecordText(text)).toBe(title);
  });
});

describe('Index figures', () => {
  const MB = 1_048_576;
  it.each([
    [99.94 * MB, '99.9 MB'],
    [250.6 * MB, '251 MB'],
    [99.96 * MB, '100 MB'],
    [0, '0.0 MB'],
  ])('%d bytes show as %s', (bytes, text) => {
    expect(formatMb(bytes)).toBe(text);
  });

  it('keeps previews and menus inside the window, and cuts long text', () => {
    expect(previewTop(30, 900)).toBe(64);
    expect(previewTop(500, 900)).toBe(460);
    expect(previewTop(800, 900)).toBe(640);
    expect(menuPosition(1000, 790, 1024, 800)).toEqual({ left: 854, top: 740 });
    expect(previewText('x'.repeat(161))).toBe(`${'x'.repeat(160)}…`);
    expect(previewText('x'.repeat(160))).toBe('x'.repeat(160));
  });
});
