import { describe, expect, it } from 'vitest';
import { boardAddress, createOpenMindMap, type OpenMindMapDeps } from './openMindMap';

function deps(over: Partial<OpenMindMapDeps> = {}) {
  const log: string[] = [];
  let clock = 1000;
  const d: OpenMindMapDeps = {
    flushAppState: () => void log.push('flush'),
    inHost: () => true,
    now: () => clock++,
    viewMode: () => 'paper',
    universeId: () => '0123456789abcdef',
    createWindow: async (o) => void log.push(`create ${o.label} ${o.url}`),
    focusWindow: async (label) => void log.push(`focus ${label}`),
    openInBrowser: (url) => void log.push(`browser ${url}`),
    warn: (...args) => void log.push(`warn ${String(args[0])}`),
    ...over,
  };
  return { d, log };
}

describe('board address', () => {
  it.each([
    [{ mapKey: 'globe:g1', mode: 'space', universeId: null, now: 5 }, 'mindmap/board2.html?lu=1&mode=space&mapkey=globe%3Ag1&cb=5'],
    [{ mapKey: null, mode: 'paper', universeId: 'ab', now: 6 }, 'mindmap/board2.html?lu=1&mode=paper&universe=ab&cb=6'],
  ] as const)('%j', (input, expected) => {
    expect(boardAddress(input)).toBe(expected);
  });
});

describe('openMindMap', () => {
  it('stores the pending app state before the board window exists', async () => {
    const { d, log } = deps();
    await createOpenMindMap(d)('map:a');
    expect(log[0]).toBe('flush');
    expect(log[1]).toMatch(/^create mindmap-\d+ mindmap\/board2\.html\?lu=1&mode=paper&mapkey=map%3Aa&universe=0123456789abcdef&cb=\d+$/);
  });

  it('brings an open board forward instead of opening a second one, and opens anew once it is gone', async () => {
    let alive = true;
    const { d, log } = deps({
      focusWindow: async (label) => {
        if (!alive) throw new Error('no such window');
        log.push(`focus ${label}`);
      },
    });
    const open = createOpenMindMap(d);
    await open('map:a');
    await open('map:a');
    alive = false;
    await open('map:a');
    expect(log.filter((l) => !l.startsWith('flush')).map((l) => l.split(' ')[0])).toEqual(['create', 'focus', 'create']);
  });

  it('falls back to a browser window when the host refuses, and outside the host', async () => {
    const refused = deps({ createWindow: async () => Promise.reject(new Error('denied')) });
    await createOpenMindMap(refused.d)('map:a');
    expect(refused.log.slice(1).map((l) => l.split(' ')[0])).toEqual(['warn', 'browser']);
    const browser = deps({ inHost: () => false });
    await createOpenMindMap(browser.d)(null);
    expect(browser.log).toEqual(['flush', expect.stringMatching(/^browser mindmap\/board2\.html\?lu=1&mode=paper&universe=/)]);
  });
});
