import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import vectors from './testdata/integrity-vectors.json';
import { bundleWithCards, freshWorld, recordConsole, type World } from '../universes/testing';
import { canonicalText, checkIntegrity, sha256Hex, type IntegrityOutcome } from './integrity';
import type { VerseHost } from './host';

describe('the canonical bundle hash', () => {
  it.each(vectors.cases.map((c) => [c.name, c] as const))('%s', async (_name, c) => {
    expect(canonicalText(c.bundle)).toBe(c.canonical);
    expect(await sha256Hex(canonicalText(c.bundle))).toBe(c.sha256);
  });

  it('hashes a `__proto__` member as data', () => {
    const bundle = JSON.parse('{"localStorage":{"__proto__":"x","a":"y"},"blobs":{}}') as unknown;
    expect(canonicalText(bundle)).toBe('{"blobs":{},"localStorage":{"__proto__":"x","a":"y"}}');
  });
});

const bundle = bundleWithCards('g', ['c1']);
const hashOf = async (b: unknown): Promise<string> => sha256Hex(canonicalText(b));

describe('what an integrity member says', () => {
  it.each<[string, (hash: string) => unknown, IntegrityOutcome]>([
    ['no member', () => undefined, 'absent'],
    ['the right hash', (h) => ({ alg: 'sha256', bundle: h }), 'intact'],
    ['another hash', (h) => ({ alg: 'sha256', bundle: h.replace(/^./, (c) => (c === '0' ? '1' : '0')) }), 'mismatch'],
    ['the hash in capitals', (h) => ({ alg: 'sha256', bundle: h.toUpperCase() }), 'malformed'],
    ['a short hash', (h) => ({ alg: 'sha256', bundle: h.slice(1) }), 'malformed'],
    ['a hash that is not text', () => ({ alg: 'sha256', bundle: 42 }), 'malformed'],
    ['no alg', (h) => ({ bundle: h }), 'malformed'],
    ['a list', (h) => [h], 'malformed'],
    ['text', (h) => h, 'malformed'],
    ['null', () => null, 'malformed'],
    ['an inherited alg only', (h) => Object.assign(Object.create({ alg: 'sha256' }) as object, { bundle: h }), 'malformed'],
    ['an alg this version does not know', () => ({ alg: 'blake3', bundle: 'zz' }), 'unknown-alg'],
  ])('%s: %s', async (_what, member, outcome) => {
    expect(await checkIntegrity(member(await hashOf(bundle)), bundle)).toBe(outcome);
  });

  it('a bundle nested too deep to serialise counts as a mismatch, not a crash', async () => {
    let deep: unknown = 'bottom';
    for (let i = 0; i < 200_000; i++) deep = [deep];
    const b = { localStorage: {}, blobs: { extra: deep } };
    expect(await checkIntegrity({ alg: 'sha256', bundle: '0'.repeat(64) }, b)).toBe('mismatch');
  });
});

describe('opening files with and without the member', () => {
  let w: World;
  let parse: typeof import('./parse');
  let open: typeof import('./open');
  let exportText: typeof import('../bundle/exportText');

  const host: VerseHost = {
    isHost: () => false,
    saveDialog: async () => null,
    writeTextFile: async () => {},
    readFileBytes: async () => new Uint8Array(),
    takePendingVerse: async () => null,
    listenVerseOpen: async () => () => {},
  };

  beforeEach(async () => {
    w = await freshWorld();
    parse = await import('./parse');
    open = await import('./open');
    exportText = await import('../bundle/exportText');
  });
  afterEach(() => vi.restoreAllMocks());

  const universe = { id: '0123456789abcdef', name: 'Notes', bundle: bundleWithCards('g', ['c1']) };
  const newFile = (): Promise<string> => exportText.buildUniverseExportJson(universe, 'Notes', new Date(0));

  it('a new file carries exactly one extra member, the hash of its bundle', async () => {
    const file = JSON.parse(await newFile()) as { universe: Record<string, unknown> };
    const { integrity, ...rest } = file.universe;
    expect(Object.keys(rest)).toEqual(['version', 'type', 'id', 'createdAt', 'name', 'exportName', 'bundle']);
    expect(integrity).toEqual({ alg: 'sha256', bundle: await hashOf(universe.bundle) });
  });

  it('an old file without the member opens as before, without a question', async () => {
    const file = JSON.parse(await newFile()) as { universe: Record<string, unknown> };
    delete file.universe.integrity;
    const result = await parse.parseUniversePayload(JSON.stringify(file), 'Notes.verse');
    expect(result).toMatchObject({ status: 'ok', existed: false });
    await open.handleParseResult(result, host);
    expect(w.dialogs.confirm).not.toHaveBeenCalled();
    expect(w.registry.getActiveUniverseId()).toBe(universe.id);
  });

  it('a file with members this version does not know opens, the unknown ones ignored', async () => {
    const file = JSON.parse(await newFile()) as { universe: Record<string, unknown> };
    file.universe.signature = { by: 'someone later' };
    const result = await parse.parseUniversePayload(JSON.stringify(file, null, 2), 'Notes.verse');
    expect(result).toMatchObject({ status: 'ok' });
    if (result.status === 'ok') expect(result.universe.bundle).toEqual(universe.bundle);
  });

  it('an integrity check of an unknown kind opens as before and is logged', async () => {
    const warnings = recordConsole('warn');
    const file = JSON.parse(await newFile()) as { universe: Record<string, unknown> };
    file.universe.integrity = { alg: 'sha3-512', bundle: 'ab' };
    expect(await parse.parseUniversePayload(JSON.stringify(file), 'Notes.verse')).toMatchObject({ status: 'ok' });
    expect(warnings).toContain('[verse] import: integrity check of an unknown kind; opened without it');
  });

  /** The file's text with one byte of the card's headline changed, as a disk or an editor might. */
  async function damagedFile(): Promise<string> {
    const text = await newFile();
    const at = text.indexOf('card c1');
    expect(at).toBeGreaterThan(0);
    return `${text.slice(0, at)}cord${text.slice(at + 4)}`;
  }

  it('one byte changed inside a card: the question is asked before anything is stored; Cancel leaves no trace', async () => {
    recordConsole('warn');
    const before = await w.registry.listUniverses();
    const result = await parse.parseUniversePayload(await damagedFile(), 'Notes.verse');
    expect(result.status).toBe('damaged');
    expect(await w.registry.listUniverses()).toEqual(before);
    w.dialogs.confirm.mockReturnValue(false);
    await open.handleParseResult(result, host);
    expect(w.dialogs.confirm).toHaveBeenCalledWith(
      'This file was changed or damaged after it was saved.\n\nOK  →  open it anyway\nCancel  →  leave it closed',
    );
    expect(await w.registry.listUniverses()).toEqual(before);
    expect(w.dialogs.reload).not.toHaveBeenCalled();
    expect(w.switchGuard.isSwitchGuardHeld()).toBe(false);
  });

  it('one byte changed inside a card: OK opens the file as it is', async () => {
    recordConsole('warn');
    w.dialogs.confirm.mockReturnValue(true);
    await open.handleParseResult(await parse.parseUniversePayload(await damagedFile(), 'Notes.verse'), host);
    expect(w.dialogs.confirm).toHaveBeenCalledTimes(1);
    expect(w.registry.getActiveUniverseId()).toBe(universe.id);
    expect(w.cardMeta.get('c1')).toEqual({ headline: 'cord c1' });
    expect(w.dialogs.reload).toHaveBeenCalledTimes(1);
  });

  it.each([
    ['a malformed member', { alg: 'sha256', bundle: 'not hex' }],
    ['a member that is not a record', 'sha256:abc'],
  ])('%s is treated as damage', async (_what, member) => {
    recordConsole('warn');
    const file = JSON.parse(await newFile()) as { universe: Record<string, unknown> };
    file.universe.integrity = member;
    expect((await parse.parseUniversePayload(JSON.stringify(file), 'Notes.verse')).status).toBe('damaged');
  });

  it('an unreadable file is refused as before, without asking about damage', async () => {
    recordConsole('warn');
    const file = JSON.parse(await newFile()) as { universe: Record<string, unknown>; };
    (file.universe.bundle as Record<string, unknown>).localStorage = [];
    expect((await parse.parseUniversePayload(JSON.stringify(file), 'Notes.verse')).status).toBe('error');
  });
});
