import { afterEach, describe, expect, it, vi } from 'vitest';
import { installGlobalKeys, isTypingTarget, keyAction, type KeyContext, type KeyInput } from './globalKeys';

const idle: KeyContext = { typing: false, blocked: false, cardOpen: false, mindMapGridShown: false, selectionEmpty: true };

function press(key: string, mods: Partial<Omit<KeyInput, 'key'>> = {}): KeyInput {
  return { key, metaKey: false, ctrlKey: false, shiftKey: false, altKey: false, ...mods };
}
const cmd = (key: string, mods: Partial<Omit<KeyInput, 'key'>> = {}) => press(key, { metaKey: true, ...mods });

describe('keyAction', () => {
  it.each<[string, KeyInput, Partial<KeyContext>, ReturnType<typeof keyAction>]>([
    ['⌘K makes a card', cmd('k'), {}, 'createCard'],
    ['Ctrl works as ⌘', press('k', { ctrlKey: true }), {}, 'createCard'],
    ['⌘K while typing does nothing', cmd('k'), { typing: true }, null],
    ['⇧⌘K does nothing', cmd('K', { shiftKey: true }), {}, null],
    ['⌥⌘G does nothing', cmd('g', { altKey: true }), {}, null],
    ['⌘G makes a globe', cmd('g'), {}, 'createGlobe'],
    ['⌘L opens the Line picker', cmd('l'), {}, 'linePicker'],
    ['⌘; toggles the palette', cmd(';'), {}, 'togglePalette'],
    ['⌘F opens search', cmd('f'), {}, 'openSearch'],
    ['⌘8 silences alerts', cmd('8'), {}, 'silenceAlerts'],
    ['⌘S while typing saves', cmd('s'), { typing: true }, 'save'],
    ['⌘7 while typing shows the snow globe', cmd('7'), { typing: true }, 'snowGlobe'],
    ['⌘Z undoes', cmd('z'), {}, 'undo'],
    ['⌘Z with a card open does nothing', cmd('z'), { cardOpen: true }, null],
    ['⌘Z over the mind map grid does nothing', cmd('z'), { mindMapGridShown: true }, null],
    ['⌘Z while typing does nothing', cmd('z'), { typing: true }, null],
    ['⇧⌘Z redoes', cmd('Z', { shiftKey: true }), {}, 'redo'],
    ['⌘Y redoes', cmd('y'), {}, 'redo'],
    ['⌘Y with a card open does nothing', cmd('y'), { cardOpen: true }, null],
    ['Delete with a selection deletes it', press('Delete'), { selectionEmpty: false }, 'deleteSelection'],
    ['Backspace with a selection deletes it', press('Backspace'), { selectionEmpty: false }, 'deleteSelection'],
    ['Backspace without a selection does nothing', press('Backspace'), {}, null],
    ['Backspace while typing does nothing', press('Backspace'), { typing: true, selectionEmpty: false }, null],
    ['⌘C copies', cmd('c'), {}, 'copy'],
    ['⌘V while typing is the field’s paste', cmd('v'), { typing: true }, null],
    ['Escape while typing still reaches the window', press('Escape'), { typing: true }, 'escape'],
    ['a plain letter does nothing', press('k'), {}, null],
    ['a tour takes ⌘S too', cmd('s'), { blocked: true }, null],
    ['a tour takes Escape', press('Escape'), { blocked: true }, null],
  ])('%s', (_name, input, ctx, expected) => {
    expect(keyAction(input, { ...idle, ...ctx })).toBe(expected);
  });
});

function editable(value: string): Element {
  const host = document.createElement('div');
  host.setAttribute('contenteditable', value);
  const inner = document.createElement('span');
  host.append(inner);
  return inner;
}

describe('isTypingTarget', () => {
  it.each<[string, () => Element, boolean]>([
    ['text input', () => document.createElement('input'), true],
    ['checkbox', () => Object.assign(document.createElement('input'), { type: 'checkbox' }), false],
    ['text area', () => document.createElement('textarea'), true],
    ['select', () => document.createElement('select'), true],
    ['button', () => document.createElement('button'), false],
    ['inside editable content', () => editable('true'), true],
    ['inside content marked not editable', () => editable('false'), false],
  ])('%s', (_name, make, expected) => {
    expect(isTypingTarget(make())).toBe(expected);
  });
});

describe('installGlobalKeys', () => {
  let stop: (() => void) | null = null;
  afterEach(() => stop?.());

  function dispatch(init: KeyboardEventInit): KeyboardEvent {
    const e = new KeyboardEvent('keydown', { ...init, cancelable: true });
    window.dispatchEvent(e);
    return e;
  }

  it('consumes ⌘Z only when undo did something', () => {
    const run = vi.fn().mockReturnValueOnce(false).mockReturnValueOnce(true);
    stop = installGlobalKeys(() => ({ blocked: false, cardOpen: false, mindMapGridShown: false, selectionEmpty: true }), run);
    expect(dispatch({ key: 'z', metaKey: true }).defaultPrevented).toBe(false);
    expect(dispatch({ key: 'z', metaKey: true }).defaultPrevented).toBe(true);
    expect(run).toHaveBeenCalledTimes(2);
  });

  it('saves on ⌘S from a focused text field and keeps the browser from saving the page', () => {
    const run = vi.fn().mockReturnValue(true);
    stop = installGlobalKeys(() => ({ blocked: false, cardOpen: false, mindMapGridShown: false, selectionEmpty: true }), run);
    const field = document.createElement('input');
    document.body.append(field);
    field.focus();
    const e = new KeyboardEvent('keydown', { key: 's', ctrlKey: true, cancelable: true, bubbles: true });
    field.dispatchEvent(e);
    expect(run).toHaveBeenCalledWith('save');
    expect(e.defaultPrevented).toBe(true);
    field.remove();
  });
});
