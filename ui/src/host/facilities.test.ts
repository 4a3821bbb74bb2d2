import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { HostBridge } from './bridge';
import { bytesToBase64, hostFs, hostWindow, readFileBytes, takePendingVerse, toBytes } from './facilities';

let answers: Record<string, unknown>;
let bridge: HostBridge;

beforeEach(() => {
  answers = {};
  bridge = {
    invoke: vi.fn(async (cmd: string) => answers[cmd] ?? null),
    listen: vi.fn(async () => () => {}),
  };
  window.__lumoraInternals = bridge;
});

afterEach(() => {
  delete window.__lumoraInternals;
});

describe('bytes', () => {
  it.each([
    ['a Uint8Array', new Uint8Array([0, 255])],
    ['an array of numbers', [0, 255]],
    ['an ArrayBuffer', new Uint8Array([0, 255]).buffer],
  ])('reads %s', (_kind, answer) => {
    expect(Array.from(toBytes(answer))).toEqual([0, 255]);
  });

  it.each([['text', 'abc'], ['out-of-range numbers', [0, 256]], ['nothing', null]])('refuses %s', (_k, answer) => {
    expect(() => toBytes(answer)).toThrow();
  });

  it('encodes every byte value and large buffers as base64', () => {
    const all = Uint8Array.from({ length: 256 }, (_, i) => i);
    expect(Uint8Array.from(atob(bytesToBase64(all)), (c) => c.charCodeAt(0))).toEqual(all);
    const large = new Uint8Array(200_000).fill(7);
    expect(atob(bytesToBase64(large)).length).toBe(200_000);
    expect(bytesToBase64(new Uint8Array())).toBe('');
  });
});

describe('document commands', () => {
  it('reads delivered bytes as a Uint8Array', async () => {
    answers.read_file_bytes = new Uint8Array([123, 125]);
    const bytes = await readFileBytes('/home/u/a.verse');
    expect(new TextDecoder().decode(bytes)).toBe('{}');
    expect(bridge.invoke).toHaveBeenCalledWith('read_file_bytes', { path: '/home/u/a.verse' });
  });

  it.each([
    ['/home/u/a.verse', '/home/u/a.verse'],
    [null, null],
    ['', null],
  ])('takes the pending document %s as %s', async (answer, expected) => {
    answers.take_pending_verse = answer;
    await expect(takePendingVerse()).resolves.toBe(expected);
  });
});

describe('facility calls', () => {
  it('acts on the calling window unless a label is given', async () => {
    await hostWindow.close();
    await hostWindow.setFullScreen(true, 'presenter-17');
    expect(bridge.invoke).toHaveBeenNthCalledWith(1, 'window.close', {});
    expect(bridge.invoke).toHaveBeenNthCalledWith(2, 'window.setFullScreen', { label: 'presenter-17', fullScreen: true });
  });

  it('sends file bytes as base64 and text as text', async () => {
    await hostFs.writeFile('/s/a.bin', new Uint8Array([1, 2, 3]));
    await hostFs.writeTextFile('/s/a.txt', 'x', { append: true });
    expect(bridge.invoke).toHaveBeenNthCalledWith(1, 'fs.writeFile', { path: '/s/a.bin', base64: 'AQID' });
    expect(bridge.invoke).toHaveBeenNthCalledWith(2, 'fs.writeTextFile', { path: '/s/a.txt', contents: 'x', append: true });
  });

  it('posts a text as a request body where the host offers it, and passes its refusal on', async () => {
    const posted = vi.fn(async (_cmd: string, args: Record<string, unknown>) => {
      if (args.path === '/elsewhere') throw new Error('refused: outside the allowed folders');
      return null;
    });
    bridge.invokeWithText = posted;
    await hostFs.writeTextFile('/s/big.verse', 'many words', { fsync: true });
    expect(posted).toHaveBeenCalledWith('fs.writeTextFile', { path: '/s/big.verse', fsync: true }, 'many words');
    expect(bridge.invoke).not.toHaveBeenCalled();
    await expect(hostFs.writeTextFile('/elsewhere', 'x')).rejects.toThrow('refused: outside the allowed folders');
  });
});
