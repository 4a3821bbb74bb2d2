import { afterEach, describe, expect, it, vi } from 'vitest';
import { installGlobalKeys, type KeyAction } from '../../space/shell/globalKeys';
import { escapeClosesEditor } from './escapeRule';
import { claimKeyboard } from './keyboardOwner';

let release: (() => void) | null = null;
afterEach(() => {
  release?.();
  release = null;
});

describe('while a drawing editor is open', () => {
  it.each([
    ['Escape', {}, null],
    ['k', { ctrlKey: true }, null],
    ['z', { ctrlKey: true }, null],
    ['Delete', {}, null],
    ['s', { ctrlKey: true }, 'save'],
  ])('%s %j reaches the shell as %s', (key, mods, expected) => {
    const ran: KeyAction[] = [];
    const stop = installGlobalKeys(
      () => ({ blocked: false, cardOpen: false, mindMapGridShown: false, selectionEmpty: false }),
      (a) => {
        ran.push(a);
        return true;
      },
    );
    release = claimKeyboard();
    window.dispatchEvent(new KeyboardEvent('keydown', { key, ...mods }));
    const during = ran.splice(0);
    release();
    release = null;
    window.dispatchEvent(new KeyboardEvent('keydown', { key, ...mods }));
    stop();
    expect(during).toEqual(expected ? [expected] : []);
    // Released, the shell has the key again.
    expect(ran).toHaveLength(1);
  });

  it('releasing twice frees only its own claim', () => {
    const a = claimKeyboard();
    const b = claimKeyboard();
    a();
    a();
    const ran = vi.fn(() => true);
    const stop = installGlobalKeys(() => ({ blocked: false, cardOpen: true, mindMapGridShown: false, selectionEmpty: true }), ran);
    window.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape' }));
    expect(ran).not.toHaveBeenCalled();
    b();
    window.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape' }));
    expect(ran).toHaveBeenCalledWith('escape');
    stop();
  });
});

describe('Escape in the drawing editor', () => {
  it.each([
    [{}, true],
    [null, true],
    [{ selectedElementIds: {} }, true],
    [{ selectedElementIds: { a: false } }, true],
    [{ selectedElementIds: { a: true } }, false],
    [{ editingTextElement: { id: 't' } }, false],
    [{ newElement: { id: 'n' } }, false],
    [{ openDialog: { name: 'help' } }, false],
    [{ openMenu: 'canvas' }, false],
    [{ contextMenu: { top: 0 } }, false],
  ])('app state %j closes the editor: %s', (app, closes) => {
    expect(escapeClosesEditor(app)).toBe(closes);
  });
});
