import { afterEach, describe, expect, it, vi } from 'vitest';
import type { HostBridge } from './bridge';
import { invoke, isHost, listen } from './client';

type Form = '__lumoraInternals' | 'lumoraHost';

function installBridge(form: Form, bridge: Partial<HostBridge>): HostBridge {
  const full: HostBridge = {
    invoke: vi.fn(async () => null),
    listen: vi.fn(async () => () => {}),
    ...bridge,
  };
  window[form] = full;
  return full;
}

afterEach(() => {
  delete window.__lumoraInternals;
  delete window.lumoraHost;
});

describe('isHost', () => {
  it('is false in a plain browser', () => {
    expect(isHost()).toBe(false);
  });

  it.each<Form>(['__lumoraInternals', 'lumoraHost'])('is true with the %s form alone', (form) => {
    installBridge(form, {});
    expect(isHost()).toBe(true);
  });
});

describe('invoke', () => {
  it('sends the command with an empty argument object when none is given', async () => {
    const bridge = installBridge('__lumoraInternals', { invoke: vi.fn(async () => '/a.verse') });
    await expect(invoke<string>('take_pending_verse')).resolves.toBe('/a.verse');
    expect(bridge.invoke).toHaveBeenCalledWith('take_pending_verse', {});
  });

  it('passes the argument object and works through the global form too', async () => {
    const bridge = installBridge('lumoraHost', { invoke: vi.fn(async () => [1, 2]) });
    await expect(invoke('read_file_bytes', { path: '/x.verse' })).resolves.toEqual([1, 2]);
    expect(bridge.invoke).toHaveBeenCalledWith('read_file_bytes', { path: '/x.verse' });
  });

  it.each([
    ['a plain text', 'No such file or directory'],
    ['an Error', new Error('No such file or directory')],
    ['an error-shaped object', { message: 'No such file or directory' }],
  ])('rejects with an Error carrying the host text when the host answers %s', async (_kind, reason) => {
    installBridge('__lumoraInternals', { invoke: vi.fn(() => Promise.reject(reason)) });
    const error = await invoke('read_file_bytes', { path: '/missing' }).catch((e: unknown) => e);
    expect(error).toBeInstanceOf(Error);
    expect((error as Error).message).toBe('No such file or directory');
  });

  it('rejects instead of throwing when the bridge throws at once', async () => {
    installBridge('__lumoraInternals', {
      invoke: vi.fn(() => {
        throw new TypeError('cannot clone');
      }),
    });
    await expect(invoke('event.emit', { payload: () => 1 })).rejects.toThrow('cannot clone');
  });

  it('rejects in the browser preview', async () => {
    await expect(invoke('open_url', { url: 'https://x' })).rejects.toBeInstanceOf(Error);
  });
});

describe('listen', () => {
  it('hands payloads to the handler and resolves to the unlisten function', async () => {
    let deliver: (payload: unknown) => void = () => {};
    const unlisten = vi.fn();
    const bridge = installBridge('__lumoraInternals', {
      listen: vi.fn(async (_event: string, handler: (payload: unknown) => void) => {
        deliver = handler;
        return unlisten;
      }),
    });
    const seen: string[] = [];
    const stop = await listen<string>('verse-open', (path) => seen.push(path));
    deliver('/a.verse');
    expect(seen).toEqual(['/a.verse']);
    expect(bridge.listen).toHaveBeenCalledWith('verse-open', expect.any(Function));
    stop();
    expect(unlisten).toHaveBeenCalledOnce();
  });

  it('rejects with the host text when the window may not listen', async () => {
    installBridge('__lumoraInternals', {
      listen: vi.fn(() => Promise.reject('window "today" is not allowed to use event.listen')),
    });
    await expect(listen('verse-open', () => {})).rejects.toThrow('not allowed to use event.listen');
  });

  it('rejects in the browser preview', async () => {
    await expect(listen('verse-open', () => {})).rejects.toBeInstanceOf(Error);
  });
});
