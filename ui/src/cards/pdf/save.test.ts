import { describe, expect, it, vi } from 'vitest';
import type { PdfDoc } from './engine';
import { deliver, type PdfHost } from './save';

const bytes = new Uint8Array([37, 80, 68, 70]);

function doc(over: Partial<PdfDoc> = {}): PdfDoc {
  return { getBuffer: vi.fn(async () => bytes), download: vi.fn(async () => {}), ...over };
}

function host(over: Partial<PdfHost> = {}): PdfHost & { written: Map<string, Uint8Array> } {
  const written = new Map<string, Uint8Array>();
  return {
    isHost: () => true,
    saveDialog: vi.fn(async () => '/picked/a.pdf'),
    writeFile: vi.fn(async (p: string, b: Uint8Array) => void written.set(p, b)),
    written,
    ...over,
  };
}

describe('saving a PDF', () => {
  it('asks with the proposed name and writes the bytes where the user pointed', async () => {
    const h = host();
    expect(await deliver(doc(), 'plan-2026-09-16', h)).toEqual({ ok: true, filenameStem: 'plan-2026-09-16' });
    expect(h.saveDialog).toHaveBeenCalledWith({ title: 'Save PDF', defaultPath: 'plan-2026-09-16.pdf', filters: [{ name: 'PDF', extensions: ['pdf'] }] });
    expect(h.written.get('/picked/a.pdf')).toBe(bytes);
  });

  it('a cancelled dialog is a success that writes nothing', async () => {
    const h = host({ saveDialog: vi.fn(async () => null) });
    expect(await deliver(doc(), 's', h)).toEqual({ ok: true, filenameStem: 's' });
    expect(h.writeFile).not.toHaveBeenCalled();
  });

  it.each([
    ['render', { getBuffer: async () => Promise.reject(new Error('out of memory')) }, {}, 'Could not render PDF bytes: out of memory'],
    ['dialog', {}, { saveDialog: async () => Promise.reject(new Error('no display')) }, 'Save failed: no display'],
    ['write', {}, { writeFile: async () => Promise.reject(new Error('disk full')) }, 'Save failed: disk full'],
  ])('a failing %s is an error that says why', async (_step, d, h, error) => {
    const target = host(h as Partial<PdfHost>);
    expect(await deliver(doc(d as Partial<PdfDoc>), 's', target)).toEqual({ ok: false, error });
    expect(target.written.size).toBe(0);
  });

  it('outside the host the browser downloads it', async () => {
    const d = doc();
    const h = host({ isHost: () => false });
    expect(await deliver(d, 'card-2026-01-01', h)).toEqual({ ok: true, filenameStem: 'card-2026-01-01' });
    expect(d.download).toHaveBeenCalledWith('card-2026-01-01.pdf');
    expect(h.saveDialog).not.toHaveBeenCalled();
  });
});
