import { describe, expect, it } from 'vitest';
import { buildMenus, missingCommands, type MenuOptions } from './menus';

const options: MenuOptions = { inHost: false, paletteShown: false, toursDone: {}, version: '2.7.7' };
const labels = (o: Partial<MenuOptions>, menu: string) =>
  buildMenus({ ...options, ...o })
    .find((m) => m.id === menu)
    ?.entries.map((e) => e.label);

describe('header menus', () => {
  it('lists the Create entries in order, with the host-only one only inside the host', () => {
    expect(labels({ inHost: true }, 'create')).toEqual([
      'Card',
      'Globe',
      'Cube',
      'Icon',
      'Text',
      'Elements',
      'Line',
      'Emoji & Symbols',
      'Show Pallet',
    ]);
    expect(labels({}, 'create')).not.toContain('Emoji & Symbols');
    expect(labels({ paletteShown: true }, 'create')).toContain('Hide Pallet');
  });

  it('offers Show Safety Copies only inside the host and notes the version', () => {
    expect(labels({ inHost: true }, 'help')).toContain('Show Safety Copies');
    expect(labels({}, 'help')).not.toContain('Show Safety Copies');
    expect(buildMenus(options).find((m) => m.id === 'help')?.note).toBe('Version 2.7.7');
  });

  it('marks finished tours', () => {
    const tours = buildMenus({ ...options, toursDone: { starter: true } }).find((m) => m.id === 'tours');
    expect(tours?.entries.map((e) => [e.label, e.done])).toEqual([
      ['Starter Tour', true],
      ['Cards Tour', false],
      ['Elements Tour', false],
      ['Mind Maps Tour', false],
    ]);
  });

  it('leaves out what is not mounted, and a menu left empty', () => {
    const missing = missingCommands({ views: new Set(['canvas', 'globeGrid']), services: new Set(['openTodayWindow']) });
    expect([...missing].sort()).toEqual(['elements', 'linePicker', 'mindMapGrid', 'mindMapMaker', 'newIcon', 'reportProblem']);
    const menus = buildMenus({ ...options, missing });
    expect(menus.map((m) => m.id)).toEqual(['create', 'view', 'help', 'tours']);
    expect(menus.find((m) => m.id === 'view')?.entries.map((e) => e.label)).toEqual(['Daywheel', 'Globe Grid']);
    expect(menus.find((m) => m.id === 'create')?.entries.map((e) => e.label)).toEqual(['Card', 'Globe', 'Cube', 'Text', 'Show Pallet']);
    expect(labels({ missing }, 'help')).not.toContain('Report a Problem');
  });
});
