import { describe, expect, it } from 'vitest';
import { buildUniverseExportJson } from './exportText';
import { baseNameOfPath, verseFilenameFor } from './fileNames';

describe('buildUniverseExportJson', () => {
  const universe = { id: '0123456789abcdef', name: 'Plans', bundle: { localStorage: { 'lum-view-mode': 'space' }, blobs: {} } };

  it('writes the envelope with two-space indentation and its members in order', async () => {
    const text = await buildUniverseExportJson(universe, 'My Plans', new Date(Date.UTC(2026, 0, 2, 3, 4, 5, 6)));
    expect(text).toBe(
      [
        '{',
        '  "schemaVersion": 1,',
        '  "universe": {',
        '    "version": 3,',
        '    "type": "universe",',
        '    "id": "0123456789abcdef",',
        '    "createdAt": "2026-01-02T03:04:05.006Z",',
        '    "name": "Plans",',
        '    "exportName": "My Plans",',
        '    "bundle": {',
        '      "localStorage": {',
        '        "lum-view-mode": "space"',
        '      },',
        '      "blobs": {}',
        '    },',
        '    "integrity": {',
        '      "alg": "sha256",',
        '      "bundle": "6d471b60aaf5233f3d53f7d71434d3d4f6595beae8f8078197a19cdaba1aec5c"',
        '    }',
        '  }',
        '}',
      ].join('\n'),
    );
  });

  it('names the export after the universe when no name is given', async () => {
    expect(JSON.parse(await buildUniverseExportJson(universe, null)).universe.exportName).toBe('Plans');
  });
});

describe('file names', () => {
  it.each([
    ['My: Plan/2', 'My Plan2.verse'],
    ['  a\t b   c  ', 'a b c.verse'],
    ['Trip_2026 - draft', 'Trip_2026 - draft.verse'],
    ['?!*', 'untitled.verse'],
    ['Café ☕', 'Caf.verse'],
  ])('verseFilenameFor(%j) = %j', (name, file) => {
    expect(verseFilenameFor({ name })).toBe(file);
  });

  it.each<[string, string | null]>([
    ['/Users/me/Backups/Plans.verse', 'Plans'],
    ['C:\\Backups\\My Plans.v2.verse', 'My Plans.v2'],
    ['Plans', 'Plans'],
    ['/dir/ .verse', null],
    ['/dir/', null],
  ])('base name of %j is %j', (path, base) => {
    expect(baseNameOfPath(path)).toBe(base);
  });
});
