// The problem report never carries what the user wrote or named, whatever
// the log lines say, and saving tells the truth about where the file went.

import { afterEach, describe, expect, it, vi } from 'vitest';
import { KEY_DIAGNOSTICS_LOG, KEY_INSTRUMENTATION_LOG } from '../keys';
import { appStateText, freshWorld } from '../universes/testing';
import { makeRedactor, NAME_PLACEHOLDER } from './redact';

afterEach(() => {
  vi.restoreAllMocks();
  delete window.__lumoraInternals;
});

describe('redaction', () => {
  const redact = makeRedactor(['Secret Plans', 'Ana', 'a+b (x)', 'Untitled', 'Q']);
  it.each([
    ['[index] failed to parse bundle for Secret Plans SyntaxError', `[index] failed to parse bundle for ${NAME_PLACEHOLDER} SyntaxError`],
    ['card "Ana" moved; Banana stays', `card "${NAME_PLACEHOLDER}" moved; Banana stays`],
    ['globe a+b (x) lost', `globe ${NAME_PLACEHOLDER} lost`],
    ['read /Users/ana/Secret Plans/x.verse', `read ~/${NAME_PLACEHOLDER}/x.verse`],
    ['Untitled and Q stay', 'Untitled and Q stay'],
  ])('%s → %s', (input, output) => {
    expect(redact(input)).toBe(output);
  });
});

describe('diagnostic report', () => {
  async function world() {
    vi.spyOn(console, 'log').mockImplementation(() => {});
    const w = await freshWorld();
    const bundle = {
      localStorage: {
        'lum-app-state': appStateText('Taxes 2026', ['c1'], { orphanCardIds: ['c2'] }),
        'lum-card-c1-meta': JSON.stringify({ headline: 'Letter to Ana', textHtml: '<p>my secret note</p>' }),
      },
      blobs: { cardSvgs: {}, cardScenes: {}, iconPhotos: {} },
    };
    await w.registry.createUniverseFromBundle('Secret Plans', bundle, 'aaaaaaaaaaaaaaaa');
    const tap = await import('./consoleTap');
    tap.resetConsoleTapForTests();
    tap.appendConsoleEntry('warn', '[index] failed to parse bundle for Secret Plans at /Users/someone/Documents/x');
    tap.appendConsoleEntry('error', 'Storage lost: globe Taxes 2026, card Letter to Ana');
    tap.appendConsoleEntry('warn', 'live globe Groceries gone');
    localStorage.setItem(KEY_INSTRUMENTATION_LOG, JSON.stringify([{ event: 'backup', ts: 5, ok: true, path: '/Users/someone/x', durationMs: 3 }, 'junk']));
    const report = await import('./report');
    return { w, report };
  }

  it('holds counts and scrubbed lines only, in its fixed order', async () => {
    const { report } = await world();
    const built = await report.buildDiagnosticBundle({ liveNames: () => ['Groceries'], now: () => new Date('2026-09-21T10:00:00Z') });
    const text = JSON.stringify(built);
    for (const secret of ['Secret Plans', 'Taxes 2026', 'Letter to Ana', 'my secret note', 'someone', 'Groceries', 'aaaaaaaaaaaaaaaa']) {
      expect(text).not.toContain(secret);
    }
    expect(Object.keys(built)).toEqual(['privacyManifest', 'generatedAt', 'app', 'view', 'storage', 'universes', 'maintenance', 'backupEvents', 'consoleLog']);
    expect(built.universes).toEqual([
      {
        idHash: expect.stringMatching(/^[0-9a-f]{8}$/),
        updatedAt: expect.any(Number),
        counts: { globes: 1, cubes: 0, cards: 2, icons: 0, signs: 0, spacePorts: 0, templates: 0, mindMaps: 0, unfiledCards: 1 },
      },
    ]);
    expect(built.backupEvents).toEqual([
      { event: 'backup', ts: 5, durationMs: 3, ok: true },
      { event: 'unknown', ts: 0, ok: false },
    ]);
    expect(built.consoleLog.map((e) => e.message)).toEqual([
      '[index] failed to parse bundle for [name] at ~/Documents/x',
      'Storage lost: globe [name], card [name]',
      'live globe [name] gone',
    ]);
  });

  it.each([
    ['cancelled', async () => null, { ok: true, path: null, cancelled: true }],
    ['saved', async () => '/tmp/r.json', { ok: true, path: '/tmp/r.json' }],
    [
      'failing',
      async () => {
        throw new Error('Permission denied');
      },
      { ok: false, path: null, error: 'Save failed: Permission denied' },
    ],
  ])('a %s save answers as it went', async (_what, saveDialog, result) => {
    const { report } = await world();
    const writeText = vi.fn(async () => {});
    const download = vi.fn();
    const out = await report.saveDiagnosticFile({ now: () => new Date(2026, 8, 1) }, { isHost: () => true, saveDialog, writeText, download });
    expect(out).toEqual(result);
    expect(writeText).toHaveBeenCalledTimes(result.path ? 1 : 0);
    expect(download).not.toHaveBeenCalled();
  });

  it('outside the host offers a download named after the version and local date', async () => {
    const { report } = await world();
    const download = vi.fn();
    const out = await report.saveDiagnosticFile({ now: () => new Date(2026, 0, 5) }, { isHost: () => false, saveDialog: vi.fn(), writeText: vi.fn(), download });
    expect(out).toEqual({ ok: true, path: null });
    expect(download.mock.calls[0][0]).toMatch(/^lum-diagnostic-\d+\.\d+\.\d+-2026-01-05\.json$/);
  });

  it('the support mail names the saved file, and falls back to the window when the host cannot open it', async () => {
    const { report } = await world();
    const link = report.buildSupportMailto('/home/x/r.json');
    expect(decodeURIComponent(link)).toContain('IMPORTANT: please attach the diagnostic file saved at:\n/home/x/r.json');
    const openHere = vi.fn();
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    await report.openSupportEmail(null, { inHost: () => true, openUrl: async () => Promise.reject(new Error('no mailer')), openHere });
    expect(decodeURIComponent(openHere.mock.calls[0][0] as string)).toContain('check your Downloads folder');
  });
});

describe('console ring from a bundle', () => {
  it('is scrubbed and capped again when loaded', async () => {
    const tap = await import('./consoleTap');
    tap.resetConsoleTapForTests();
    localStorage.setItem(KEY_DIAGNOSTICS_LOG, JSON.stringify([{ ts: 1, level: '<script>', message: `/Users/eve/${'y'.repeat(900)}` }]));
    const con = { error: vi.fn(), warn: vi.fn() } as unknown as Console;
    tap.installConsoleTap(new EventTarget() as unknown as Window, con);
    const [entry] = tap.getConsoleRing();
    expect(entry.level).toBe('warn');
    expect(entry.message.startsWith('~/yyy')).toBe(true);
    expect(entry.message.length).toBe(501);
  });
});

describe('saving a universe as a .verse file', () => {
  it('leaves this machine\'s log keys behind', async () => {
    vi.spyOn(console, 'log').mockImplementation(() => {});
    const w = await freshWorld();
    const bundle = {
      localStorage: {
        'lum-app-state': appStateText('g', []),
        [KEY_DIAGNOSTICS_LOG]: '[{"ts":1,"level":"warn","message":"failed to parse bundle for Secret"}]',
        [KEY_INSTRUMENTATION_LOG]: '[]',
      },
      blobs: { cardSvgs: {}, cardScenes: {}, iconPhotos: {} },
    };
    await w.registry.createUniverseFromBundle('Other', bundle, 'bbbbbbbbbbbbbbbb');
    const written: string[] = [];
    const { saveUniverseToFile } = await import('../verse/saveToFile');
    await saveUniverseToFile('bbbbbbbbbbbbbbbb', {
      isHost: () => true,
      saveDialog: async () => '/tmp/Other.verse',
      writeTextFile: async (_p, text) => void written.push(text),
      readFileBytes: vi.fn(),
      takePendingVerse: vi.fn(),
      listenVerseOpen: vi.fn(),
    });
    const ls = (JSON.parse(written[0]) as { universe: { bundle: { localStorage: Record<string, string> } } }).universe.bundle.localStorage;
    expect(Object.keys(ls)).toEqual(['lum-app-state']);
  });

  it('so a universe and its file hash alike: log and maintenance keys are not content', async () => {
    const { bundleContentHash } = await import('../universes/contentHash');
    const base = { localStorage: { 'lum-app-state': appStateText('g', []) }, blobs: { cardSvgs: {}, cardScenes: {}, iconPhotos: {} } };
    const logged = { ...base, localStorage: { ...base.localStorage, [KEY_DIAGNOSTICS_LOG]: '[]', [KEY_INSTRUMENTATION_LOG]: '[]', 'lum-rollback-history-cleared': '1' } };
    const edited = { ...base, localStorage: { 'lum-app-state': appStateText('h', []) } };
    expect(await bundleContentHash(logged)).toBe(await bundleContentHash(base));
    expect(await bundleContentHash(edited)).not.toBe(await bundleContentHash(base));
  });
});
