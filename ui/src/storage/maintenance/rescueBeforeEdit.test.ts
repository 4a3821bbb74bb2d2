// Edits of a universe that is not open (deleting it, changing its cards)
// leave a rescue copy of the stored record first.

import { afterEach, describe, expect, it, vi } from 'vitest';
import { bundleWithCards, freshWorld } from '../universes/testing';
import { FOLDER, memHost } from './testing';

const OPEN = 'aaaaaaaaaaaaaaaa';
const OTHER = 'bbbbbbbbbbbbbbbb';

afterEach(() => vi.restoreAllMocks());

async function world() {
  vi.spyOn(console, 'log').mockImplementation(() => {});
  const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
  const w = await freshWorld();
  await w.registry.createUniverseFromBundle('Here', bundleWithCards('h', ['h1']), OPEN);
  const other = await w.registry.createUniverseFromBundle('Far: away', bundleWithCards('f', ['f1', 'f2']), OTHER);
  w.windowContext.setWindowUniverseId(OPEN);
  const host = memHost();
  (await import('./safetyHost')).setSafetyHost(host);
  const copies = () => [...host.files.entries()].filter(([p]) => p.startsWith(`${FOLDER}/lum-safety-Far-away-`)).map(([, t]) => JSON.parse(t) as { universe: { bundle: unknown } });
  return { w, host, other, copies, warn };
}

describe('rescue copies before editing another universe', () => {
  it('deleting a universe leaves a copy of its record', async () => {
    const { w, other, copies } = await world();
    await w.operations.deleteUniverseAndSweep(OTHER);
    expect(await w.registry.getUniverse(OTHER)).toBeUndefined();
    expect(copies().map((c) => c.universe.bundle)).toEqual([other.bundle]);
  });

  it.each([
    [false, 'kept'],
    [true, 'deleted'],
  ])('when the copy cannot be written and the user answers %s, the universe is %s', async (answer, outcome) => {
    const { w, host } = await world();
    host.failWriteAt = 1;
    w.dialogs.confirm.mockReturnValue(answer);
    await w.operations.deleteUniverseAndSweep(OTHER);
    expect(w.dialogs.confirm).toHaveBeenCalledWith(expect.stringContaining('could not be written'));
    expect((await w.registry.getUniverse(OTHER)) === undefined).toBe(outcome === 'deleted');
  });

  it('renaming and deleting its cards from the Index copy the record as it was before each edit', async () => {
    const { other, copies } = await world();
    const cards = await import('../../space/state/asyncOps/crossUniverseCards');
    await cards.onRenameCard(OTHER, 'f1', 'Renamed');
    await cards.onDeleteCard({ getState: vi.fn(), apply: vi.fn() }, OTHER, 'f2', 'card f2');
    const [first, second] = copies();
    expect(first.universe.bundle).toEqual(other.bundle);
    expect(JSON.stringify(second.universe.bundle)).toContain('Renamed');
    expect(JSON.stringify(second.universe.bundle)).toContain('f2');
  });
});
