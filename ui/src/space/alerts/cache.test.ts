import { describe, expect, it } from 'vitest';
import type { CardMeta } from '../../cards/meta/types';
import { createAlertCache } from './cache';

const AT = '2026-03-01T09:00:00.000Z';
const LATER = '2026-03-02T09:00:00.000Z';

function setup(initial: CardMeta) {
  const records = new Map<string, CardMeta>([['c', initial]]);
  const broken = { now: false };
  let drop: (id: string) => void = () => {};
  const cache = createAlertCache({
    record: (id) => {
      if (broken.now) throw new Error('unreadable');
      return records.get(id);
    },
    subscribeDrops: (l) => ((drop = l), () => {}),
  });
  let heard = 0;
  cache.subscribe(() => (heard += 1));
  return { records, broken, cache, save: (id: string) => drop(id), heard: () => heard };
}

describe('a saved card moves the alert version only when its alert changed', () => {
  it.each<[string, CardMeta, CardMeta, boolean]>([
    ['text and update time only', { alertAt: AT, alertKind: 'alert', updatedAt: 1 }, { alertAt: AT, alertKind: 'alert', textHtml: 'x', updatedAt: 2 }, false],
    ['no alert before or after', { headline: 'a' }, { headline: 'b' }, false],
    ['kind', { alertAt: AT, alertKind: 'alert' }, { alertAt: AT, alertKind: 'highlight' }, true],
    ['moment', { alertAt: AT, alertKind: 'alert' }, { alertAt: LATER, alertKind: 'alert' }, true],
    ['alert cleared', { alertAt: AT, alertKind: 'alert' }, {}, true],
    ['alert set', {}, { alertAt: AT, alertKind: 'highlight' }, true],
    ['unreadable moment both times', { alertAt: 'soon', alertKind: 'alert' }, { alertAt: 'soon', alertKind: 'alert' }, false],
  ])('%s', (_name, before, after, moves) => {
    const { records, cache, save, heard } = setup(before);
    cache.alert('c');
    const version = cache.version();
    records.set('c', after);
    save('c');
    expect(cache.version() !== version).toBe(moves);
    expect(heard()).toBe(moves ? 1 : 0);
    // Whatever the version did, the cache answers the saved record.
    expect(cache.alert('c')).toEqual(createAlertCache({ record: () => after, subscribeDrops: () => () => {} }).alert('c'));
  });

  it('a card not read yet moves nothing and is read fresh when asked', () => {
    const { records, cache, save, heard } = setup({});
    records.set('c', { alertAt: AT, alertKind: 'alert' });
    save('c');
    expect(heard()).toBe(0);
    expect(cache.alert('c')?.kind).toBe('alert');
  });

  it('a saved record that cannot be read counts as no alert', () => {
    const { broken, cache, save, heard } = setup({ alertAt: AT, alertKind: 'alert' });
    expect(cache.alert('c')?.kind).toBe('alert');
    broken.now = true;
    save('c');
    expect(heard()).toBe(1);
    expect(cache.alert('c')).toBeNull();
  });
});
