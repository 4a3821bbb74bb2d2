import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { injectFault, type Fault } from '../testing/faults';
import { captureStorage } from '../testing/snapshot';
import type { AppState } from '../../space/state/types';
import type { VerseHost } from '../verse/host';
import { appStateText, bundleWithCards, freshWorld, recordConsole, type World } from './testing';

let w: World;
let faults: Fault[] = [];

beforeEach(async () => {
  w = await freshWorld();
});
afterEach(() => {
  for (const f of faults.splice(0)) f.remove();
  vi.restoreAllMocks();
});

/** Opens A (card c1 on its globe) as start-up would, beside B; then edits c1 without saving. */
async function editedWorld() {
  const a = await w.registry.createUniverseFromBundle('A', bundleWithCards('a', ['c1']));
  const { unpackBundle } = await import('../bundle/unpack');
  await unpackBundle(a.bundle);
  w.registry.setActiveUniverseId(a.id);
  w.windowContext.setWindowUniverseId(a.id);
  const b = await w.registry.createUniverseFromBundle('B', bundleWithCards('b', ['c2']));
  w.cardMeta.merge('c1', { headline: 'edited, not yet saved' });
  await w.cardMeta.flush();
  return { a, b };
}

/** The universe database refuses the next put (the full save's). */
function refuseNextUniversePut(): Fault {
  const f = injectFault('idb-put', 1);
  faults.push(f);
  f.arm();
  return f;
}

const fileHost = (written: string[]): VerseHost => ({
  isHost: () => true,
  saveDialog: async () => '/home/u/A.verse',
  writeTextFile: async (_path, text) => void written.push(text),
  readFileBytes: async () => new TextEncoder().encode(''),
  takePendingVerse: async () => null,
  listenVerseOpen: async () => () => {},
});

const verseFile = (name: string) =>
  new File([JSON.stringify({ schemaVersion: 1, universe: { type: 'universe', id: 'f1', name, bundle: bundleWithCards('f', ['f1']) } })], `${name}.verse`);

type Operation = (ids: { a: { id: string }; b: { id: string } }) => Promise<unknown>;

const operations: Array<[string, string, Operation]> = [
  ['switching', 'nothing was switched', ({ b }) => w.operations.switchToUniverse(b.id)],
  ['making a new universe', 'no new universe was made', () => w.operations.createNewUniverse()],
  ['duplicating the open universe', 'no copy was made', ({ a }) => w.duplicate.duplicateUniverse(a.id)],
  [
    'opening a .verse file',
    'the file was not opened',
    async () => (await import('../verse/open')).openVerseFile(verseFile('Fresh'), fileHost([])),
  ],
  [
    'sending a globe to another universe',
    'nothing was sent',
    async ({ b }) => {
      const { sendToUniverse } = await import('../../space/state/asyncOps/sendToUniverse');
      const state = JSON.parse(appStateText('a', ['c1'])) as AppState;
      return sendToUniverse({ getState: () => state, apply: () => {} }, 'globe', 'g-a', b.id);
    },
  ],
];

describe('an operation that saves first, when that save fails', () => {
  it.each(operations)('%s stops, keeps the live state and every record, and says so', async (_label, what, run) => {
    const ids = await editedWorld();
    recordConsole('error');
    const before = await captureStorage({ cardText: () => w.cardTextStore.cardTextStore.snapshot() });
    refuseNextUniversePut();

    await run(ids);

    expect(w.dialogs.alert.mock.calls.map(([text]) => text)).toEqual([
      `Couldn't save your current universe, so ${what} — your edits are still open here.\n\nThe quota has been exceeded.`,
    ]);
    expect(w.dialogs.reload).not.toHaveBeenCalled();
    expect(w.switchGuard.isSwitchGuardHeld()).toBe(false);
    expect(w.saveStatus.saveStatus.get().kind).toBe('error');
    // Nothing stored changed: no record, no live key, no cached card.
    expect(await captureStorage({ cardText: () => w.cardTextStore.cardTextStore.snapshot() })).toEqual(before);
    expect(w.cardMeta.get('c1')).toEqual({ headline: 'edited, not yet saved' });
  });

  it('a switch goes through once saving works again, and the record holds the edit', async () => {
    const { a, b } = await editedWorld();
    recordConsole('error');
    const fault = refuseNextUniversePut();
    await w.operations.switchToUniverse(b.id);
    fault.disarm();
    await w.operations.switchToUniverse(b.id);
    expect(w.dialogs.reload).toHaveBeenCalledTimes(1);
    expect(w.registry.getActiveUniverseId()).toBe(b.id);
    const stored = await w.registry.getUniverse(a.id);
    expect(JSON.parse(stored?.bundle.localStorage['lum-card-c1-meta'] ?? '{}')).toEqual({ headline: 'edited, not yet saved' });
  });

  it('a save refused because another window switched stops the switch too, with the reason', async () => {
    const { b } = await editedWorld();
    recordConsole('error');
    const c = await w.registry.createUniverseFromBundle('C', bundleWithCards('c', []));
    w.registry.setActiveUniverseId(c.id);
    await w.operations.switchToUniverse(b.id);
    expect(w.dialogs.reload).not.toHaveBeenCalled();
    expect(w.dialogs.alert).toHaveBeenCalledWith(expect.stringContaining('no longer the active one'));
    expect(w.registry.getActiveUniverseId()).toBe(c.id);
  });

  it('saving the open universe as a file writes the live state, not the older record', async () => {
    const { a } = await editedWorld();
    recordConsole('error');
    recordConsole('warn');
    refuseNextUniversePut();
    const written: string[] = [];
    const { saveUniverseToFile } = await import('../verse/saveToFile');
    await saveUniverseToFile(a.id, fileHost(written));
    expect(w.dialogs.alert).not.toHaveBeenCalled();
    expect(written).toHaveLength(1);
    const universe = JSON.parse(written[0]).universe;
    expect(universe).toMatchObject({ id: a.id, name: 'A' });
    expect(JSON.parse(universe.bundle.localStorage['lum-card-c1-meta'])).toEqual({ headline: 'edited, not yet saved' });
  });

  it('with a live state a failed switch left damaged, the file takes the stored record instead', async () => {
    const { a } = await editedWorld();
    recordConsole('error');
    (await import('../liveDamage')).markLiveStateDamaged(a.id);
    const written: string[] = [];
    await (await import('../verse/saveToFile')).saveUniverseToFile(a.id, fileHost(written));
    const universe = JSON.parse(written[0]).universe;
    expect(JSON.parse(universe.bundle.localStorage['lum-card-c1-meta'])).toEqual({ headline: 'card c1' });
  });
});

describe('guards', () => {
  it('full saves run one after another: the second starts only once the first has finished', async () => {
    await editedWorld();
    const events: string[] = [];
    let n = 0;
    w.fullSave.setBeforeFullSave(() => events.push(`start ${++n}`));
    const first = w.fullSave.fullSave().then(() => events.push('end 1'));
    const second = w.fullSave.fullSave().then(() => events.push('end 2'));
    await Promise.all([first, second]);
    expect(events).toEqual(['start 1', 'end 1', 'start 2', 'end 2']);
  });

  it('a switch to a universe that no longer exists releases the guard, so the next switch works', async () => {
    const { b } = await editedWorld();
    await w.operations.switchToUniverse('deleted-meanwhile');
    expect(w.switchGuard.isSwitchGuardHeld()).toBe(false);
    await w.operations.switchToUniverse(b.id);
    expect(w.dialogs.reload).toHaveBeenCalledTimes(1);
    expect(w.registry.getActiveUniverseId()).toBe(b.id);
  });

  it.each([
    { label: 'a switch holds the guard', enter: () => w.switchGuard.takeSwitchGuard('switch'), leave: () => w.switchGuard.releaseSwitchGuard(), saves: 0 },
    { label: 'the page is leaving for a switch', enter: () => w.switchGuard.markLeavingForSwitch(), leave: () => w.switchGuard.clearLeavingForSwitch(), saves: 0 },
    { label: 'nothing is switching', enter: () => true, leave: () => {}, saves: 1 },
  ])('before unload, when $label: writes and saves as expected ($saves)', async ({ enter, leave, saves }) => {
    await editedWorld();
    const { appStateWriter } = await import('../appStateWrite');
    appStateWriter.schedule(() => appStateText('a', ['c1', 'unsaved']));
    let started = 0;
    w.fullSave.setBeforeFullSave(() => started++);
    const page = new EventTarget() as Window;
    const uninstall = w.fullSave.installUnloadFullSave(page);
    enter();
    page.dispatchEvent(new Event('beforeunload'));
    leave();
    expect(appStateWriter.hasPending()).toBe(saves === 0);
    // Saves are chained: once this one has run, any save the unload started has too.
    await w.fullSave.fullSave();
    expect(started - 1).toBe(saves);
    uninstall();
    appStateWriter.cancel();
  });
});
