import { afterEach, describe, expect, it, vi } from 'vitest';
import type { UniverseRecord } from '../universes/types';
import { bundleWithCards } from '../universes/testing';
import { FOLDER_UNAVAILABLE, writeUniverseSafetyCopy } from './rescueCopy';
import { FOLDER, memHost } from './testing';

const record = (id: string, name: string): UniverseRecord => ({
  id,
  name,
  createdAt: 1,
  updatedAt: 2,
  bundle: bundleWithCards(name, ['c1']),
  history: [],
});

const NOW = new Date('2026-09-21T14:03:59.500Z');

afterEach(() => vi.restoreAllMocks());

describe('rescue copies', () => {
  it('writes the export text of the stored record under the safe name and stamp', async () => {
    const host = memHost();
    const path = await writeUniverseSafetyCopy(record('aaaaaaaaaaaaaaaa', 'Plan: A / B'), host, NOW);
    expect(path).toBe(`${FOLDER}/lum-safety-Plan-A-B-2026-09-21T14-03-59.verse`);
    const file = JSON.parse(host.files.get(path!)!) as { schemaVersion: number; universe: Record<string, unknown> };
    expect(file.schemaVersion).toBe(1);
    expect(file.universe).toMatchObject({ id: 'aaaaaaaaaaaaaaaa', name: 'Plan: A / B', bundle: bundleWithCards('Plan: A / B', ['c1']) });
  });

  it('never overwrites: copies in the same second, one after another or together, each get a file', async () => {
    const host = memHost();
    const records = ['a', 'b', 'c', 'd'].map((c) => record(c.repeat(16), 'Ideas'));
    await writeUniverseSafetyCopy(records[0], host, NOW);
    await Promise.all(records.slice(1).map((r) => writeUniverseSafetyCopy(r, host, NOW)));
    expect(host.namesIn(FOLDER).sort()).toEqual([
      'lum-safety-Ideas-2026-09-21T14-03-59-2.verse',
      'lum-safety-Ideas-2026-09-21T14-03-59-3.verse',
      'lum-safety-Ideas-2026-09-21T14-03-59-4.verse',
      'lum-safety-Ideas-2026-09-21T14-03-59.verse',
    ]);
    const ids = [...host.files.values()].map((t) => (JSON.parse(t) as { universe: { id: string } }).universe.id);
    expect(ids.sort()).toEqual(records.map((r) => r.id));
  });

  it('writes nothing outside the host and answers null', async () => {
    const host = memHost();
    host.inHost = false;
    expect(await writeUniverseSafetyCopy(record('a'.repeat(16), 'A'), host, NOW)).toBeNull();
    expect(host.files.size).toBe(0);
  });

  it.each([
    ['no folder', (h: ReturnType<typeof memHost>) => (h.noFolder = true), FOLDER_UNAVAILABLE],
    ['a failing write', (h: ReturnType<typeof memHost>) => (h.failWriteAt = 1), 'No space left on device'],
  ])('%s fails the copy with the reason', async (_what, arrange, message) => {
    const host = memHost();
    arrange(host);
    await expect(writeUniverseSafetyCopy(record('a'.repeat(16), 'A'), host, NOW)).rejects.toThrow(message);
    expect(host.files.size).toBe(0);
  });
});
