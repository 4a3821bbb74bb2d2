import { afterEach, describe, expect, it, vi } from 'vitest';
import { cardBlobWritesSettled, installCardTextLifecycleFlush, trackCardBlobWrite } from './cardEvents';

afterEach(() => vi.restoreAllMocks());

describe('installCardTextLifecycleFlush', () => {
  it.each([
    ['pagehide', () => window.dispatchEvent(new Event('pagehide'))],
    ['beforeunload', () => window.dispatchEvent(new Event('beforeunload'))],
  ])('stores card text on %s; a failed store is logged, never thrown', async (_name, fire) => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    const flush = vi.fn(async () => {
      throw new Error('disk full');
    });
    const stop = installCardTextLifecycleFlush(flush);
    fire();
    await Promise.resolve();
    expect(flush).toHaveBeenCalledTimes(1);
    await vi.waitFor(() => expect(warn).toHaveBeenCalledWith('[card] flush on leaving failed:', expect.any(Error)));
    stop();
    fire();
    expect(flush).toHaveBeenCalledTimes(1);
  });
});

describe('drawing writes', () => {
  it('settle once every tracked write has finished, failed ones included', async () => {
    let finish: () => void = () => {};
    const slow = trackCardBlobWrite(new Promise<void>((r) => (finish = r)));
    trackCardBlobWrite(Promise.reject(new Error('lost'))).catch(() => {});
    let settled = false;
    const waiting = cardBlobWritesSettled().then(() => (settled = true));
    await Promise.resolve();
    expect(settled).toBe(false);
    finish();
    await slow;
    await waiting;
    expect(settled).toBe(true);
  });
});
