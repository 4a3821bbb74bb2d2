import { describe, expect, it } from 'vitest';
import { CARD_HEIGHT, CARD_WIDTH, jsonCanvasFromBundle, jsonCanvasText, type CanvasNode } from './jsonCanvas';
import { jsonCanvasProblems, seededCanvasBundle } from './testing';

const byId = (nodes: CanvasNode[], id: string): CanvasNode => {
  const node = nodes.find((n) => n.id === id);
  if (!node) throw new Error(`no node ${id}`);
  return node;
};

const inside = (inner: CanvasNode, outer: CanvasNode): boolean =>
  inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width && inner.y + inner.height <= outer.y + outer.height;

describe('a universe as JSON Canvas', () => {
  const doc = jsonCanvasFromBundle(seededCanvasBundle());

  it('is valid JSON Canvas 1.0 and every edge joins two of its nodes', () => {
    expect(jsonCanvasProblems(JSON.parse(jsonCanvasText(seededCanvasBundle())))).toEqual([]);
  });

  it('draws globes and cubes as groups holding their cards as Markdown text nodes', () => {
    const home = byId(doc.nodes, 'globe:g-home');
    expect(home).toMatchObject({ type: 'group', label: 'Home', color: '#e8a33d' });
    const cards = ['c-1', 'c-2', 'c-3'].map((c) => byId(doc.nodes, `globe:g-home/card:${c}`));
    for (const card of cards) {
      expect(card).toMatchObject({ type: 'text', width: CARD_WIDTH, height: CARD_HEIGHT });
      expect(inside(card, home)).toBe(true);
    }
    expect(cards.map((c) => c.text)).toEqual([
      '# Groceries\n\n- milk\n- bread\n\nTags: home',
      '# Plan\n\nRead **this** [link](https://example.org)',
      '# Empty',
    ]);
    expect(byId(doc.nodes, 'cube:cube-1')).toMatchObject({ type: 'group', label: 'Box' });
    expect(byId(doc.nodes, 'cube:cube-1/card:c-5').text).toBe('# Cube card\n\nx');
    expect(byId(doc.nodes, 'globe:g-moon')).not.toHaveProperty('color');
  });

  it('draws moon and orbit relations and lines as edges', () => {
    expect(doc.edges).toEqual(
      expect.arrayContaining([
        expect.objectContaining({ fromNode: 'globe:g-moon', toNode: 'globe:g-home', label: 'moon' }),
        expect.objectContaining({ fromNode: 'globe:g-rider', toNode: 'orbit:tpl-orbit', label: 'orbit' }),
        expect.objectContaining({ fromNode: 'line:tpl-line:1', toNode: 'line:tpl-line:2', fromEnd: 'none', toEnd: 'arrow' }),
      ]),
    );
    expect(doc.edges).toHaveLength(3);
  });

  it('draws signs and icons as text nodes, their text escaped, at their stage places scaled to pixels', () => {
    const sign = byId(doc.nodes, 'sign:s-1');
    expect(sign).toMatchObject({ type: 'text', text: 'Big \\# plans', color: '1' });
    // Centred on 0.5 × 1600 stage units, four pixels each.
    expect(sign.x + sign.width / 2).toBeCloseTo(3200, -1);
    expect(byId(doc.nodes, 'icon:i-star')).toMatchObject({ type: 'text', text: 'Goals \\*now\\*', color: '#3da5e8' });
    expect(byId(doc.nodes, 'icon:i-photo')).toMatchObject({ type: 'text', text: 'Icon' });
    const line = [byId(doc.nodes, 'line:tpl-line:1'), byId(doc.nodes, 'line:tpl-line:2')];
    expect(line[1].x - line[0].x).toBe(800);
  });

  it('keeps cards that are in no globe in a group of their own', () => {
    expect(byId(doc.nodes, 'loose-cards/card:c-6').text).toBe('# Loose\n\nin the tray');
  });

  it.each<[string, Record<string, string>]>([
    ['no app state', {}],
    ['an app state that is not JSON', { 'lum-app-state': '{' }],
    ['cards missing, damaged, or named after prototype members', {
      'lum-app-state': JSON.stringify({ globes: [{ id: 'g', title: 'G', x: 0.5, y: 0.5, ringColor: '#000000', cardIds: ['__proto__', 'gone', 'bad', 'bad'] }], icons: [], signs: [], spacePorts: [], templates: [], orphanCardIds: [] }),
      'lum-card-bad-meta': '{not json',
      'lum-card-__proto__-meta': '{"headline":"proto"}',
    }],
  ])('a bundle with %s still gives a valid document', (_what, localStorage) => {
    const out = jsonCanvasFromBundle({ localStorage, blobs: {} });
    expect(jsonCanvasProblems(out)).toEqual([]);
  });
});

describe('the schema check itself', () => {
  const node = { id: 'a', type: 'text', x: 0, y: 0, width: 10, height: 10, text: '' };
  it.each<[string, unknown]>([
    ['a size that is not a whole number', { nodes: [{ ...node, width: 10.5 }] }],
    ['an unknown node type', { nodes: [{ ...node, type: 'card' }] }],
    ['a text node without text', { nodes: [{ id: 'a', type: 'text', x: 0, y: 0, width: 1, height: 1 }] }],
    ['a colour of another form', { nodes: [{ ...node, color: 'red' }] }],
    ['a member the format does not define', { nodes: [{ ...node, cardId: 'c' }] }],
    ['an edge to a missing node', { nodes: [node], edges: [{ id: 'e', fromNode: 'a', toNode: 'b' }] }],
    ['a repeated id', { nodes: [node, node] }],
  ])('rejects %s', (_what, doc) => {
    expect(jsonCanvasProblems(doc)).not.toEqual([]);
  });
});
