import { describe, expect, it } from 'vitest';
import { canvasCovered, escape, indexInset, initialUi, toggleGrid, withDialogs, type ShellDialogs, type ShellUi } from './uiState';

const base: ShellUi = { ...initialUi({ viewMode: 'space', still: false, indexPinned: false }), palette: true };

describe('Escape', () => {
  it.each<[string, Partial<ShellDialogs>, boolean, boolean]>([
    ['nothing else open', {}, false, false],
    ['Keyboard Shortcuts open', { shortcuts: true }, false, false],
    ['calendar help open', { calendarHelp: true }, false, false],
    ['a card open', {}, true, true],
    ['the icon editor open', { iconEditor: 'new' }, false, true],
    ['the Elements picker open', { elementsPicker: true }, false, true],
    ['a globe delete confirmation open', { globeDelete: 'g1' }, false, true],
    ['a cube delete confirmation open', { cubeDelete: 'cube1' }, false, true],
  ])('with the palette and %s: palette kept = %s', (_name, dialogs, cardOpen, keepsPalette) => {
    const out = escape(withDialogs(base, dialogs), cardOpen);
    expect(out.ui.palette).toBe(keepsPalette);
    expect(out.closeCard).toBe(cardOpen);
    expect(out.ui.dialogs).toMatchObject({
      shortcuts: false,
      calendarHelp: false,
      iconEditor: null,
      globeDelete: null,
      cubeDelete: null,
      linePicker: false,
    });
  });

  it('closes the menu and the Line picker and clears the selection, leaving other dialogs', () => {
    const ui = withDialogs({ ...base, openMenu: 'create', selection: ['s1', 'g2'] }, { linePicker: true, whatsNew: true });
    const out = escape(ui, false).ui;
    expect(out.openMenu).toBeNull();
    expect(out.dialogs.linePicker).toBe(false);
    expect(out.dialogs.whatsNew).toBe(true);
    expect(out.selection).toEqual([]);
  });
});

describe('grids', () => {
  it('turning a grid on closes search and the other grid and asks for the focus to clear', () => {
    const ui: ShellUi = { ...base, mainView: 'mindMapGrid', search: { open: true, query: 'moon' } };
    const out = toggleGrid(ui, 'globeGrid');
    expect(out.clearFocus).toBe(true);
    expect(out.ui.mainView).toBe('globeGrid');
    expect(out.ui.search).toEqual({ open: false, query: '' });
  });

  it('turning the shown grid off returns to the canvas', () => {
    expect(toggleGrid({ ...base, mainView: 'globeGrid' }, 'globeGrid')).toMatchObject({
      clearFocus: false,
      ui: { mainView: 'canvas' },
    });
  });

  it('gives the canvas the Index inset except over the mind map grid', () => {
    expect(indexInset({ ...base, indexOpen: true })).toBe(280);
    expect(indexInset({ ...base, indexOpen: true, mainView: 'mindMapGrid' })).toBe(0);
    expect(indexInset(base)).toBe(0);
  });

  it('covers the canvas while a card, the icon editor or a delete confirmation is shown', () => {
    expect(canvasCovered(base, false)).toBe(false);
    expect(canvasCovered(base, true)).toBe(true);
    expect(canvasCovered(withDialogs(base, { iconEditor: 'i1' }), false)).toBe(true);
    expect(canvasCovered(withDialogs(base, { whatsNew: true }), false)).toBe(false);
  });
});
