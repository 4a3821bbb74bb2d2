import { describe, expect, it } from 'vitest';
import { backupFileNames, fileStamp, rescueBaseName, safeName, uniqueName } from './names';

describe('safety copy names', () => {
  it.each([
    ['Plan: A / B', 'Plan-A-B'],
    ['%%%', 'universe'],
    ['', 'universe'],
    ['  Ideas   2026 ', 'Ideas-2026'],
    ['Café ünï', 'Caf-n'],
    ['../../etc', 'etc'],
    ['x'.repeat(300), 'x'.repeat(100)],
  ])('%j is written as %j', (name, safe) => {
    expect(safeName(name)).toBe(safe);
  });

  it('stamps UTC time to the second with no colon or dot', () => {
    expect(fileStamp(new Date('2026-09-21T14:03:59.123Z'))).toBe('2026-09-21T14-03-59');
    expect(rescueBaseName('Plan: A / B', new Date('2026-09-21T14:03:59.999Z'))).toBe('lum-safety-Plan-A-B-2026-09-21T14-03-59');
  });

  it('numbers a taken name, whatever its case', () => {
    expect(uniqueName('a', '.verse', new Set(['A.verse', 'a-2.verse']))).toBe('a-3.verse');
  });

  it('backs up same-named universes under distinct names, even when their ids share their first characters', () => {
    const names = backupFileNames([
      { id: 'abcdef0000000001', name: 'Ideas' },
      { id: 'abcdef0000000002', name: 'Ideas' },
      { id: 'abcdef0000000003', name: 'Ideas!' },
      { id: '0123456789abcdef', name: 'Other' },
    ]);
    expect(names).toEqual(['Ideas.verse', 'Ideas-abcdef.verse', 'Ideas-abcdef-2.verse', 'Other.verse']);
  });
});
