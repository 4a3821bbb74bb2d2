import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

import type { UpdateInfo, UpdateService } from '../../host/updates';
import {
  bannerShown,
  CHECK_INTERVAL_MS,
  createUpdateController,
  UPDATE_TEXTS,
  type UpdateController,
} from './updateBannerState';

const v = (version: string): UpdateInfo => ({ version, notes: null, date: null });

function fakeService(overrides: Partial<UpdateService> = {}): UpdateService & { checks: number } {
  const service = {
    checks: 0,
    inHost: () => true,
    check: vi.fn(async () => {
      service.checks += 1;
      return null as UpdateInfo | null;
    }),
    downloadAndInstall: vi.fn(async () => {}),
    restart: vi.fn(async () => {}),
    ...overrides,
  };
  return service;
}

const flush = () => vi.advanceTimersByTimeAsync(0);

describe('update checks', () => {
  let stop: () => void = () => {};
  beforeEach(() => {
    vi.useFakeTimers();
    vi.spyOn(console, 'warn').mockImplementation(() => {});
  });
  afterEach(() => {
    stop();
    vi.useRealTimers();
    vi.restoreAllMocks();
  });

  it('checks silently at start and every six hours, and stops when asked', async () => {
    const service = fakeService();
    const target = new EventTarget();
    const controller = createUpdateController(service, target);
    stop = controller.start();
    await flush();
    expect(service.check).toHaveBeenCalledTimes(1);
    await vi.advanceTimersByTimeAsync(CHECK_INTERVAL_MS - 1);
    expect(service.check).toHaveBeenCalledTimes(1);
    await vi.advanceTimersByTimeAsync(1);
    expect(service.check).toHaveBeenCalledTimes(2);
    expect(controller.getState().toast).toBeNull();

    stop();
    await vi.advanceTimersByTimeAsync(CHECK_INTERVAL_MS * 2);
    target.dispatchEvent(new Event('lum-check-updates'));
    await flush();
    expect(service.check).toHaveBeenCalledTimes(2);
  });

  it('does nothing outside the host', async () => {
    const service = fakeService({ inHost: () => false });
    const target = new EventTarget();
    stop = createUpdateController(service, target).start();
    target.dispatchEvent(new Event('lum-check-updates'));
    await vi.advanceTimersByTimeAsync(CHECK_INTERVAL_MS);
    expect(service.check).not.toHaveBeenCalled();
  });

  const nothing = async (): Promise<UpdateInfo | null> => null;
  const offline = async (): Promise<UpdateInfo | null> => Promise.reject(new Error('offline'));
  it.each([
    ['nothing newer', nothing, UPDATE_TEXTS.latest, 5_000],
    ['the check fails', offline, UPDATE_TEXTS.cannotCheck, 4_000],
  ])('a visible check when %s shows its notice for its time', async (_name, check, text, ms) => {
    const service = fakeService({ check: vi.fn(check) as UpdateService['check'] });
    const target = new EventTarget();
    const controller = createUpdateController(service, target);
    stop = controller.start();
    await flush();
    expect(controller.getState().toast).toBeNull(); // the silent start check shows nothing

    let resolve: () => void = () => {};
    const pending = new Promise<void>((r) => (resolve = r));
    (service.check as ReturnType<typeof vi.fn>).mockImplementationOnce(async (): Promise<UpdateInfo | null> => {
      await pending;
      return check();
    });
    target.dispatchEvent(new Event('lum-check-updates'));
    expect(controller.getState().toast).toBe(UPDATE_TEXTS.checking);
    resolve();
    await flush();
    expect(controller.getState().toast).toBe(text);
    await vi.advanceTimersByTimeAsync(ms - 1);
    expect(controller.getState().toast).toBe(text);
    await vi.advanceTimersByTimeAsync(1);
    expect(controller.getState().toast).toBeNull();
  });

  it('a found update shows the banner and removes the checking notice', async () => {
    const controller = createUpdateController(fakeService({ check: async () => v('2.8.0') }), new EventTarget());
    await controller.check(true);
    expect(bannerShown(controller.getState())).toBe(true);
    expect(controller.getState().toast).toBeNull();
  });

  it('"Later" hides this version only', async () => {
    const found = vi.fn(async () => v('2.8.0'));
    const controller = createUpdateController(fakeService({ check: found }), new EventTarget());
    await controller.check(false);
    controller.later();
    expect(bannerShown(controller.getState())).toBe(false);
    await controller.check(false);
    expect(bannerShown(controller.getState())).toBe(false);
    found.mockResolvedValueOnce(v('2.9.0'));
    await controller.check(false);
    expect(bannerShown(controller.getState())).toBe(true);
    expect(controller.getState().available?.version).toBe('2.9.0');
  });
});

describe('restart now', () => {
  beforeEach(() => {
    vi.useFakeTimers();
    vi.spyOn(console, 'warn').mockImplementation(() => {});
  });
  afterEach(() => {
    vi.useRealTimers();
    vi.restoreAllMocks();
  });

  async function withUpdate(service: UpdateService): Promise<UpdateController> {
    const controller = createUpdateController(service, new EventTarget());
    await controller.check(false);
    return controller;
  }

  it('installs, runs the hook, then restarts, in that order', async () => {
    const order: string[] = [];
    const service = fakeService({
      check: async () => v('2.8.0'),
      downloadAndInstall: vi.fn(async () => void order.push('install')),
      restart: vi.fn(async () => void order.push('restart')),
    });
    const controller = await withUpdate(service);
    const run = controller.restartNow(() => order.push('hook'));
    expect(controller.getState().busy).toBe(true);
    await run;
    expect(order).toEqual(['install', 'hook', 'restart']);
  });

  it('a failing hook is logged and the restart still happens', async () => {
    const service = fakeService({ check: async () => v('2.8.0') });
    const controller = await withUpdate(service);
    await controller.restartNow(async () => Promise.reject(new Error('save failed')));
    expect(service.restart).toHaveBeenCalledTimes(1);
    expect(console.warn).toHaveBeenCalledWith(
      '[updater] pre-relaunch hook failed (continuing to relaunch):',
      expect.any(Error),
    );
  });

  it('a hook answering false (the universe could not be saved) stops the restart, and the banner stays', async () => {
    const service = fakeService({ check: async () => v('2.8.0') });
    const controller = await withUpdate(service);
    await controller.restartNow(async () => false);
    expect(service.restart).not.toHaveBeenCalled();
    expect(controller.getState().busy).toBe(false);
    expect(bannerShown(controller.getState())).toBe(true);
  });

  it.each([
    ['the install is refused', { downloadAndInstall: vi.fn(async () => Promise.reject(new Error('signature'))) }, 0],
    ['the restart fails', { restart: vi.fn(async () => Promise.reject(new Error('exec'))) }, 1],
  ])('when %s: not busy, banner stays, failure notice for 4 s', async (_name, overrides, hookCalls) => {
    const hook = vi.fn();
    const controller = await withUpdate(fakeService({ check: async () => v('2.8.0'), ...overrides }));
    await controller.restartNow(hook);
    expect(hook).toHaveBeenCalledTimes(hookCalls);
    const state = controller.getState();
    expect(state.busy).toBe(false);
    expect(bannerShown(state)).toBe(true);
    expect(state.toast).toBe(UPDATE_TEXTS.failed);
    expect(console.warn).toHaveBeenCalledWith('[updater] install failed:', expect.any(Error));
    await vi.advanceTimersByTimeAsync(4_000);
    expect(controller.getState().toast).toBeNull();
  });
});
