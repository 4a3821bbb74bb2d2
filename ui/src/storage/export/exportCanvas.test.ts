import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { freshWorld, recordConsole, type World } from '../universes/testing';
import type { VerseHost } from '../verse/host';
import { jsonCanvasProblems, seededCanvasBundle } from './testing';

let w: World;
let exporter: typeof import('./exportCanvas');

beforeEach(async () => {
  w = await freshWorld();
  exporter = await import('./exportCanvas');
});
afterEach(() => vi.restoreAllMocks());

function fakeHost(overrides: Partial<VerseHost> = {}): VerseHost & { written: Map<string, string> } {
  const written = new Map<string, string>();
  return {
    written,
    isHost: () => true,
    saveDialog: vi.fn(async () => '/home/u/Notes/My Plans.canvas'),
    writeTextFile: vi.fn(async (path: string, text: string) => void written.set(path, text)),
    readFileBytes: async () => new Uint8Array(),
    takePendingVerse: async () => null,
    listenVerseOpen: async () => () => {},
    ...overrides,
  };
}

describe('Export as JSON Canvas…', () => {
  it('in the host: asks for a .canvas path and writes a valid document there', async () => {
    const u = await w.registry.createUniverseFromBundle('My: Plans', seededCanvasBundle());
    localStorage.setItem('lum-backup-folder', '/home/u/Notes');
    const host = fakeHost();
    await exporter.exportUniverseAsJsonCanvas(u.id, host);
    expect(host.saveDialog).toHaveBeenCalledWith({
      title: 'Export as JSON Canvas',
      defaultPath: '/home/u/Notes/My Plans.canvas',
      filters: [{ name: 'JSON Canvas', extensions: ['canvas'] }],
    });
    const doc = JSON.parse(host.written.get('/home/u/Notes/My Plans.canvas') ?? 'null') as unknown;
    expect(jsonCanvasProblems(doc)).toEqual([]);
    expect(w.dialogs.alert).not.toHaveBeenCalled();
  });

  it('a cancelled dialog writes nothing', async () => {
    const u = await w.registry.createUniverseFromBundle('Plans', seededCanvasBundle());
    const host = fakeHost({ saveDialog: vi.fn(async () => null) });
    await exporter.exportUniverseAsJsonCanvas(u.id, host);
    expect(host.writeTextFile).not.toHaveBeenCalled();
  });

  it('a failed write is told as it is', async () => {
    recordConsole('error');
    const u = await w.registry.createUniverseFromBundle('Plans', seededCanvasBundle());
    const host = fakeHost({ writeTextFile: vi.fn(async () => Promise.reject(new Error('cannot write "/x.canvas": Permission denied'))) });
    await exporter.exportUniverseAsJsonCanvas(u.id, host);
    expect(w.dialogs.alert).toHaveBeenCalledWith('Export failed: cannot write "/x.canvas": Permission denied');
  });

  it('outside the host: offers the file as a download', async () => {
    const u = await w.registry.createUniverseFromBundle('Plans', seededCanvasBundle());
    const clicks: string[] = [];
    vi.spyOn(HTMLAnchorElement.prototype, 'click').mockImplementation(function (this: HTMLAnchorElement) {
      clicks.push(this.download);
    });
    URL.createObjectURL = vi.fn(() => 'blob:x');
    URL.revokeObjectURL = vi.fn();
    await exporter.exportUniverseAsJsonCanvas(u.id, fakeHost({ isHost: () => false }));
    expect(clicks).toEqual(['Plans.canvas']);
  });
});
