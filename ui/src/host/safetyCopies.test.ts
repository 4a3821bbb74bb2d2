import { afterEach, describe, expect, it, vi } from 'vitest';

import { ensureSafetyCopiesDir, revealSafetyCopies } from './safetyCopies';

function installBridge(invoke: (cmd: string) => Promise<unknown>) {
  window.__lumoraInternals = { invoke: vi.fn(invoke), listen: vi.fn() };
  return window.__lumoraInternals.invoke as ReturnType<typeof vi.fn>;
}

describe('safety copies client', () => {
  afterEach(() => {
    delete window.__lumoraInternals;
    vi.restoreAllMocks();
  });

  it('answers null and calls nothing outside the host', async () => {
    expect(await ensureSafetyCopiesDir()).toBeNull();
    await expect(revealSafetyCopies()).resolves.toBeUndefined();
  });

  it('answers the folder the host made', async () => {
    const invoke = installBridge(async () => '/home/u/.local/share/com.quillfern.lumora/Safety Copies');
    expect(await ensureSafetyCopiesDir()).toBe('/home/u/.local/share/com.quillfern.lumora/Safety Copies');
    expect(invoke).toHaveBeenCalledWith('ensure_safety_copies_dir', {});
  });

  it.each([
    ['ensure_safety_copies_dir', () => ensureSafetyCopiesDir(), null],
    ['reveal_safety_copies', () => revealSafetyCopies(), undefined],
  ])('%s failing is logged, never thrown', async (cmd, call, answer) => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    installBridge(async () => Promise.reject(new Error('Not a directory')));
    await expect(call()).resolves.toBe(answer);
    expect(warn).toHaveBeenCalledWith(`[safetyCopies] ${cmd} failed:`, expect.objectContaining({ message: 'Not a directory' }));
  });
});
