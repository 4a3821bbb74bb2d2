// Where a finished PDF goes: the host's save dialog and file write, or the
// browser's own download outside the host.

import { hostDialog, hostFs, isHost } from '../../host';
import type { PdfDoc } from './engine';
import { withTimeout } from './timeout';

export const RENDER_MS = 45_000;

export interface PdfHost {
  isHost(): boolean;
  saveDialog(options: { title: string; defaultPath: string; filters: { name: string; extensions: string[] }[] }): Promise<string | null>;
  writeFile(path: string, bytes: Uint8Array): Promise<void>;
}

const bridgeHost: PdfHost = {
  isHost,
  async saveDialog(options) {
    const path = await hostDialog.save(options);
    return typeof path === 'string' && path !== '' ? path : null;
  },
  async writeFile(path, bytes) {
    await hostFs.writeFile(path, bytes);
  },
};

let current: PdfHost = bridgeHost;

/** Replaces the host services (tests); null restores the bridge. */
export function setPdfHost(host: PdfHost | null): void {
  current = host ?? bridgeHost;
}

export type Result = { ok: true; filenameStem: string } | { ok: false; error: string };

const reason = (err: unknown): string => (err instanceof Error ? err.message : String(err));

export async function deliver(doc: PdfDoc, stem: string, host: PdfHost = current): Promise<Result> {
  const name = `${stem}.pdf`;
  if (!host.isHost()) {
    await doc.download(name);
    return { ok: true, filenameStem: stem };
  }
  let bytes: Uint8Array;
  try {
    bytes = await withTimeout(doc.getBuffer(), RENDER_MS, 'render');
  } catch (err) {
    return { ok: false, error: `Could not render PDF bytes: ${reason(err)}` };
  }
  try {
    const path = await host.saveDialog({ title: 'Save PDF', defaultPath: name, filters: [{ name: 'PDF', extensions: ['pdf'] }] });
    if (path !== null) await host.writeFile(path, bytes);
    return { ok: true, filenameStem: stem };
  } catch (err) {
    return { ok: false, error: `Save failed: ${reason(err)}` };
  }
}
