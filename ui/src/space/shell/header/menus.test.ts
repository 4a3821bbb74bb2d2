import { describe, expect, it } from 'vitest';
import { buildMenus, type MenuOptions } from './menus';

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
});
