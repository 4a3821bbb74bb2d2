import { describe, expect, it, vi } from 'vitest';
import { launchToday, TODAY_WINDOW, type LauncherDeps } from './today';
import { startTodayResponder, type ChannelLike } from './todayChannel';
import { readEventsMessage, readTodayRequest } from './todayMessages';
import { INITIAL_STATE, type CalendarFeedState } from './store';

function responder(state: CalendarFeedState = INITIAL_STATE) {
  const posted: unknown[] = [];
  const listeners: (() => void)[] = [];
  const channel: ChannelLike = { postMessage: (m) => posted.push(m), onmessage: null, close: vi.fn() };
  const deps = {
    channel,
    init: vi.fn(),
    refresh: vi.fn(() => Promise.resolve()),
    connect: vi.fn(() => Promise.reject(new Error('bad address'))),
    getState: () => state,
    subscribe: (l: () => void) => {
      listeners.push(l);
      return () => {};
    },
    openLinkHelp: vi.fn(),
    log: vi.fn(),
  };
  startTodayResponder(deps);
  const send = (data: unknown) => channel.onmessage?.({ data } as MessageEvent);
  return { deps, posted, send, change: () => listeners.forEach((l) => l()) };
}

describe('Today channel responder', () => {
  it('answers a request at once (connection still unknown) and starts the store', () => {
    const { deps, posted, send } = responder();
    send({ type: 'request' });
    expect(deps.init).toHaveBeenCalledTimes(1);
    expect(posted).toEqual([{ type: 'events', events: [], fetchedAt: null, connected: null, refreshing: false, error: null }]);
  });

  it('posts every later change of the store', () => {
    const { posted, change } = responder();
    change();
    change();
    expect(posted).toHaveLength(2);
  });

  it.each([
    [{ type: 'refresh' }, 'refresh', [true]],
    [{ type: 'open-link-help' }, 'openLinkHelp', []],
    [{ type: 'connect', url: '  https://example.org/a.ics ' }, 'connect', ['https://example.org/a.ics']],
  ] as const)('%j runs %s', async (message, op, args) => {
    const { deps, send } = responder();
    send(message);
    expect(deps[op]).toHaveBeenCalledWith(...args);
    await Promise.resolve(); // a failed connect is swallowed, not thrown
  });

  it.each([
    ['only spaces as address', { type: 'connect', url: '   ' }],
    ['an address that is not text', { type: 'connect', url: { toString: 'x' } }],
    ['a huge address', { type: 'connect', url: 'x'.repeat(10_000) }],
    ['an unknown type', { type: 'events' }],
    ['no object', 'request'],
    ['an array', ['request']],
    ['a prototype key', JSON.parse('{"__proto__": {"type": "refresh"}}')],
  ])('ignores %s', (_name, message) => {
    const { deps, posted, send } = responder();
    send(message);
    expect([deps.init, deps.refresh, deps.connect, deps.openLinkHelp].every((f) => f.mock.calls.length === 0)).toBe(true);
    expect(posted).toEqual([]);
  });
});

describe('reading the state message on the page', () => {
  it('checks every field and repairs the records', () => {
    const start = Date.UTC(2026, 3, 16, 9);
    const message = readEventsMessage({
      type: 'events',
      events: [{ id: 'a:1', title: '<img src=x onerror=alert(1)>', startTs: start, allDay: false, color: 'expression(x)' }, 42],
      fetchedAt: 'now',
      connected: 'yes',
      refreshing: 1,
      error: 7,
    });
    expect(message).toMatchObject({ fetchedAt: null, connected: null, refreshing: false, error: null });
    expect(message!.events).toHaveLength(1);
    expect(message!.events[0]).not.toHaveProperty('color');
    expect(message!.events[0].title).toBe('<img src=x onerror=alert(1)>'); // shown as text, never as markup
  });

  it.each([[null], [{ type: 'request' }], [[]]])('rejects %j', (data) => {
    expect(readEventsMessage(data)).toBeNull();
    expect(readTodayRequest(undefined)).toBeNull();
  });
});

describe('launcher', () => {
  function deps(overrides: Partial<LauncherDeps>): LauncherDeps & { calls: string[] } {
    const calls: string[] = [];
    return {
      calls,
      inHost: () => true,
      focus: async () => void calls.push('focus'),
      create: async () => void calls.push('create'),
      openBrowserWindow: (url, name, features) => void calls.push(`open ${url} ${name} ${features}`),
      log: (m) => void calls.push(m),
      ...overrides,
    };
  }
  const noWindow = () => Promise.reject(new Error('no window "today"'));
  const browser = 'open /today/index.html lum-today width=1040,height=900';

  it.each([
    ['an open Today window is focused', {}, ['focus']],
    ['without one, a window is created', { focus: noWindow }, ['create']],
    [
      'a failed creation falls back to a browser window',
      { focus: noWindow, create: () => Promise.reject(new Error('x')) },
      ['[today] WebviewWindow failed, falling back:', browser],
    ],
    ['outside the host a browser window opens', { inHost: () => false }, [browser]],
  ])('%s', async (_name, overrides: Partial<LauncherDeps>, expected) => {
    const d = deps(overrides);
    const create = d.create;
    d.create = async (options) => {
      expect(options).toEqual(TODAY_WINDOW);
      return create(options);
    };
    await launchToday(d);
    expect(d.calls).toEqual(expected);
  });
});
