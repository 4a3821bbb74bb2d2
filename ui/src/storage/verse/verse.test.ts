import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { bundleWithCards, freshWorld, recordConsole, type World } from '../universes/testing';
import type { VerseHost } from './host';


let w: World;
let verse: {
  parse: typeof import('./parse');
  open: typeof import('./open');
  save: typeof import('./saveToFile');
  host: typeof import('./host');
};

function fakeHost(overrides: Partial<VerseHost> = {}): VerseHost & { written: Map<string, string> } {
  const written = new Map<string, string>();
  return {
    written,
    isHost: () => true,
    saveDialog: vi.fn(async () => null),
    writeTextFile: vi.fn(async (path: string, text: string) => {
      written.set(path, text);
    }),
    readFileBytes: vi.fn(async () => new Uint8Array()),
    takePendingVerse: vi.fn(async () => null),
    listenVerseOpen: vi.fn(async () => () => {}),
    ...overrides,
  };
}

beforeEach(async () => {
  w = await freshWorld();
  verse = {
    parse: await import('./parse'),
    open: await import('./open'),
    save: await import('./saveToFile'),
    host: await import('./host'),
  };
});
afterEach(() => {
  vi.restoreAllMocks();
});

const envelope = (universe: Record<string, unknown>) => JSON.stringify({ schemaVersion: 1, universe });
const fileOf = (id: string | undefined, name: string, bundle = bundleWithCards('f', ['c9'])) =>
  envelope({ version: 3, type: 'universe', ...(id ? { id } : {}), createdAt: '2026-01-01T00:00:00.000Z', name, exportName: name, bundle });

describe('reading a .verse file', () => {
  it.each([
    ['text that is not JSON', 'not json{', 'error'],
    ['a JSON list', '[1, 2]', 'error'],
    ['a newer schema', JSON.stringify({ schemaVersion: 2, universe: {} }), 'too-new'],
    ['schema 1 without a universe record', JSON.stringify({ schemaVersion: 1 }), 'error'],
    ['an unrecognized shape', JSON.stringify({ hello: 'world' }), 'error'],
    [
      'a bundle with a number value',
      envelope({ type: 'universe', name: 'N', bundle: { localStorage: { 'lum-x': 5 }, blobs: {} } }),
      'error',
    ],
  ])('%s gives %s', async (_label, text, status) => {
    recordConsole('warn');
    const result = await verse.parse.parseUniversePayload(text, 'x.verse');
    expect(result.status).toBe(status);
    if (result.status === 'too-new') expect(result.foundVersion).toBe(2);
    expect(await w.registry.listUniverses()).toEqual([]);
  });

  it('logs why a file was refused', async () => {
    const warnings = recordConsole('warn');
    await verse.parse.parseUniversePayload('{', 'a.verse');
    await verse.parse.parseUniversePayload('{"a":1}', 'a.verse');
    await verse.parse.parseUniversePayload(envelope({ type: 'universe', bundle: { localStorage: [], blobs: {} } }), 'a.verse');
    expect(warnings[0]).toBe('[universes] import: not valid JSON');
    expect(warnings[1]).toBe('[universes] import: unrecognized shape');
    expect(warnings[2]).toMatch(/^\[universes\] import: invalid bundle: import: bundle\.localStorage is missing or malformed/);
  });

  it('adds a new universe under the file’s id, named uniquely', async () => {
    await w.registry.createUniverseFromBundle('Imported', bundleWithCards('o', []));
    const result = await verse.parse.parseUniversePayload(fileOf('aaaaaaaaaaaaaaaa', 'Imported'), 'Imported.verse');
    expect(result).toMatchObject({ status: 'ok', wasLegacy: false, existed: false });
    if (result.status !== 'ok') return;
    expect(result.universe).toMatchObject({ id: 'aaaaaaaaaaaaaaaa', name: 'Imported (2)' });
  });

  it('opens the stored universe, not the file’s content, when id and name match (any case)', async () => {
    const stored = await w.registry.createUniverseFromBundle('Plans', bundleWithCards('stored', ['c1']), 'bbbbbbbbbbbbbbbb');
    const result = await verse.parse.parseUniversePayload(fileOf(stored.id, 'Plans', bundleWithCards('file', ['c2'])), '/x/PLANS.verse');
    expect(result).toMatchObject({ status: 'ok', existed: true });
    if (result.status !== 'ok') return;
    expect(result.universe.bundle).toEqual(bundleWithCards('stored', ['c1']));
    expect(await w.registry.listUniverses()).toHaveLength(1);
  });

  it('offers a fork when the file of a stored universe was renamed', async () => {
    const stored = await w.registry.createUniverseFromBundle('Plans', bundleWithCards('stored', []), 'cccccccccccccccc');
    const result = await verse.parse.parseUniversePayload(fileOf(stored.id, 'Plans'), 'Plans for June.verse');
    expect(result).toMatchObject({ status: 'choose-copy', suggestedName: 'Plans for June', wasLegacy: false });
  });

  it('does not count the file-safe form of a name as a rename', async () => {
    const stored = await w.registry.createUniverseFromBundle('My: Plan/2', bundleWithCards('s', []), 'dddddddddddddddd');
    const result = await verse.parse.parseUniversePayload(fileOf(stored.id, 'My: Plan/2'), 'My Plan2.verse');
    expect(result).toMatchObject({ status: 'ok', existed: true });
  });

  it('matches a file without id by its key-value content, else adds it', async () => {
    const bare = { localStorage: bundleWithCards('b', ['c1']).localStorage, blobs: {} };
    const first = await verse.parse.parseUniversePayload(JSON.stringify(bare), 'backup.json');
    expect(first).toMatchObject({ status: 'ok', wasLegacy: true, existed: false });
    if (first.status === 'ok') expect(first.universe.name).toBe('Imported backup');
    const again = await verse.parse.parseUniversePayload(JSON.stringify(bare), 'backup.json');
    expect(again).toMatchObject({ status: 'ok', existed: true });
    expect(await w.registry.listUniverses()).toHaveLength(1);
  });
});

describe('acting on what was read', () => {
  it.each([
    [{ status: 'too-new', foundVersion: 2 } as const, 'This verse was made with a newer version — please update the app.'],
    [{ status: 'error' } as const, 'That file could not be opened as a universe. Make sure it’s a .verse file exported from Lumora.'],
  ])('%o alerts and opens nothing', async (result, text) => {
    await verse.open.handleParseResult(result, fakeHost());
    expect(w.dialogs.alert).toHaveBeenCalledWith(text);
    expect(w.dialogs.reload).not.toHaveBeenCalled();
    expect(w.switchGuard.isSwitchGuardHeld()).toBe(false);
  });

  it('a renamed file: OK forks into a new universe with a fresh id and enters it', async () => {
    const stored = await w.registry.createUniverseFromBundle('Plans', bundleWithCards('stored', []), 'eeeeeeeeeeeeeeee');
    const result = await verse.parse.parseUniversePayload(fileOf(stored.id, 'Plans', bundleWithCards('file', ['c7'])), 'Other.verse');
    w.dialogs.confirm.mockReturnValue(true);
    await verse.open.handleParseResult(result, fakeHost());
    expect(w.dialogs.confirm).toHaveBeenCalledWith(
      'This file is your "Plans" universe, but the file was renamed to "Other".\n\n' +
        'OK  →  create a SEPARATE new universe named "Other"\n' +
        'Cancel  →  open your existing "Plans"',
    );
    const fork = (await w.registry.listUniverses()).find((u) => u.name === 'Other');
    expect(fork?.id).toMatch(/^[0-9a-f]{16}$/);
    expect(fork?.id).not.toBe(stored.id);
    expect(w.registry.getActiveUniverseId()).toBe(fork?.id);
    expect(w.cardMeta.get('c7')).toEqual({ headline: 'card c7' });
    expect(w.dialogs.reload).toHaveBeenCalledTimes(1);
  });

  it('a renamed file: Cancel enters the stored universe and adds nothing', async () => {
    const stored = await w.registry.createUniverseFromBundle('Plans', bundleWithCards('stored', ['c1']), 'ffffffffffffffff');
    const result = await verse.parse.parseUniversePayload(fileOf(stored.id, 'Plans'), 'Other.verse');
    w.dialogs.confirm.mockReturnValue(false);
    await verse.open.handleParseResult(result, fakeHost());
    expect(await w.registry.listUniverses()).toHaveLength(1);
    expect(w.registry.getActiveUniverseId()).toBe(stored.id);
    expect(w.cardMeta.get('c1')).toEqual({ headline: 'card c1' });
  });

  it('an old backup without the envelope is offered for saving as .verse before it opens', async () => {
    const host = fakeHost({ saveDialog: vi.fn(async () => '/home/u/Backups/Imported backup.verse') });
    const bare = { localStorage: bundleWithCards('b', ['c1']).localStorage, blobs: {} };
    await verse.open.handleParseResult(await verse.parse.parseUniversePayload(JSON.stringify(bare), 'old.json'), host);
    expect(host.saveDialog).toHaveBeenCalledWith({
      title: expect.any(String),
      defaultPath: 'Imported backup.verse',
      filters: [{ name: 'Verse Universe', extensions: ['verse'] }],
    });
    const text = host.written.get('/home/u/Backups/Imported backup.verse') ?? '';
    expect(JSON.parse(text).universe).toMatchObject({ name: 'Imported backup', exportName: 'Imported backup' });
    expect(localStorage.getItem('lum-backup-folder')).toBe('/home/u/Backups');
    expect(w.dialogs.reload).toHaveBeenCalledTimes(1);
  });

  it('opening a host path: the same path twice is read once, and a read failure alerts', async () => {
    const host = fakeHost({ readFileBytes: vi.fn(async () => Promise.reject(new Error('No such file'))) });
    recordConsole('error');
    await verse.open.openVerseFromPath('/tmp/gone.verse', host);
    await verse.open.openVerseFromPath('/tmp/gone.verse', host);
    expect(host.readFileBytes).toHaveBeenCalledTimes(1);
    expect(w.dialogs.alert).toHaveBeenCalledWith('Couldn\'t open that .verse file.\n\nNo such file');
  });

  it('saving through the dialog proposes the remembered folder', async () => {
    const u = await w.registry.createUniverseFromBundle('My: Plan/2', bundleWithCards('p', []));
    localStorage.setItem('lum-backup-folder', '/home/u/Keep');
    const host = fakeHost();
    await verse.save.saveUniverseToFile(u.id, host);
    expect(host.saveDialog).toHaveBeenCalledWith(expect.objectContaining({ defaultPath: '/home/u/Keep/My Plan2.verse' }));
    expect(host.writeTextFile).not.toHaveBeenCalled();
  });
});
