import { afterEach, describe, expect, it, vi } from 'vitest';
import { KEY_STORAGE_MIGRATION_VERSION } from '../keys';
import { freshWorld } from '../universes/testing';
import { FOLDER, memHost } from './testing';

afterEach(() => vi.restoreAllMocks());

async function world() {
  const lines: string[] = [];
  for (const level of ['log', 'info', 'warn'] as const) {
    vi.spyOn(console, level).mockImplementation((...a: unknown[]) => void lines.push(a.map(String).join(' ')));
  }
  const w = await freshWorld();
  const migrations = await import('./migrations');
  return { w, migrations, lines };
}

describe('card text migration', () => {
  it('backs up, merges only cards the store lacks, verifies, marks done and removes the legacy keys', async () => {
    const { w, migrations, lines } = await world();
    w.cardMeta.merge('kept', { headline: 'store wins' });
    await w.cardMeta.flush();
    localStorage.setItem('lum-card-kept-meta', JSON.stringify({ headline: 'old' }));
    localStorage.setItem('lum-card-moved-meta', JSON.stringify({ headline: 'moved' }));
    localStorage.setItem('lum-card-broken-meta', '{not json');
    const host = memHost();
    await migrations.migrateCardTextToStore(host, new Date('2026-09-21T14:03:59Z'));
    expect(w.cardTextStore.cardTextStore.get('kept')?.headline).toBe('store wins');
    expect(w.cardTextStore.cardTextStore.get('moved')?.headline).toBe('moved');
    expect(lines).toContain('[cardTextMigration] migrated 1/2 card-text entries to IDB (verified).');
    expect(localStorage.getItem(KEY_STORAGE_MIGRATION_VERSION)).toBe('1');
    expect(localStorage.getItem('lum-card-kept-meta')).toBeNull();
    expect(localStorage.getItem('lum-card-moved-meta')).toBeNull();
    expect(localStorage.getItem('lum-card-broken-meta')).toBe('{not json');
    const backup = JSON.parse(host.files.get(`${FOLDER}/lum-cardtext-backup-2026-09-21T14-03-59.json`)!) as Record<string, unknown>;
    expect(Object.keys(backup).sort()).toEqual(['kept', 'moved']);
  });

  it('a failing flush leaves the version unset and every legacy key in place', async () => {
    const { w, migrations } = await world();
    localStorage.setItem('lum-card-moved-meta', JSON.stringify({ headline: 'moved' }));
    vi.spyOn(w.cardTextStore.cardTextStore, 'flush').mockRejectedValue(new Error('disk full'));
    await migrations.migrateCardTextToStore(memHost());
    expect(localStorage.getItem(KEY_STORAGE_MIGRATION_VERSION)).toBeNull();
    expect(localStorage.getItem('lum-card-moved-meta')).not.toBeNull();
  });
});
