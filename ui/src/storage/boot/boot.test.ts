import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { bootErrorText, showBootError } from './bootError';
import { estimateLine, logStoragePersistence } from './persistence';
import { SPLASH_BLOCKED_TEXT, SPLASH_SLOW_TEXT, SPLASH_TEXT, hideMaintenanceSplash, showMaintenanceSplash } from './splash';
import { acceptTerms, termsNeeded } from './terms';
import { windowKindOf } from './windowKind';

beforeEach(() => {
  localStorage.clear();
  document.body.innerHTML = '';
});
afterEach(() => {
  hideMaintenanceSplash();
  vi.useRealTimers();
  vi.restoreAllMocks();
});

describe('window kinds', () => {
  it.each([
    ['', 'main'],
    ['?draft=1', 'draft'],
    ['?draft', 'draft'],
    ['?mindmap=board', 'mindmap'],
    ['?mindmap&draft', 'draft'],
    ['?other=1', 'main'],
  ])('%s is a %s window', (search, kind) => {
    expect(windowKindOf(search)).toBe(kind);
  });
});

describe('terms acceptance', () => {
  it.each([
    [null, true],
    ['not json', true],
    ['{"acceptedAt":"2026-01-01"}', true],
    ['{"version":0,"acceptedAt":"x"}', true],
    ['{"version":"1"}', true],
    ['{"version":1}', false],
    ['{"version":2,"acceptedAt":"x"}', false],
  ])('stored %s → gate needed %s', (stored, needed) => {
    if (stored !== null) localStorage.setItem('lum-terms-acceptance', stored);
    expect(termsNeeded()).toBe(needed);
  });

  it('accepting records version 1 with the time, and a refused write is passed on', () => {
    acceptTerms(new Date('2026-03-04T05:06:07.000Z'));
    expect(JSON.parse(localStorage.getItem('lum-terms-acceptance') ?? '')).toEqual({
      version: 1,
      acceptedAt: '2026-03-04T05:06:07.000Z',
    });
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new DOMException('full', 'QuotaExceededError');
    });
    expect(() => acceptTerms()).toThrow('full');
    expect(warn.mock.calls[0][0]).toBe('[termsGate] could not record acceptance:');
  });
});

describe('maintenance splash', () => {
  const relaunch = vi.fn(async () => {});

  it('shows once, turns to the slow message after 20 s, and hides completely', () => {
    vi.useFakeTimers();
    showMaintenanceSplash({ relaunch });
    showMaintenanceSplash({ relaunch });
    expect(document.querySelectorAll('#lum-maintenance-splash')).toHaveLength(1);
    const msg = () => document.getElementById('lum-maintenance-msg')?.textContent;
    expect(msg()).toBe(SPLASH_TEXT);
    expect((document.getElementById('lum-maintenance-skip') as HTMLButtonElement).hidden).toBe(true);
    vi.advanceTimersByTime(20_000);
    expect(msg()).toBe(SPLASH_SLOW_TEXT);
    hideMaintenanceSplash();
    expect(document.getElementById('lum-maintenance-splash')).toBeNull();
  });

  it('a blocked deletion cancels the slow message, explains, and offers the skip that restarts', async () => {
    vi.useFakeTimers();
    showMaintenanceSplash({ relaunch });
    window.dispatchEvent(new CustomEvent('lum-idb-delete-blocked', { detail: 'lum-universes' }));
    vi.advanceTimersByTime(30_000);
    expect(document.getElementById('lum-maintenance-msg')?.textContent).toBe(SPLASH_BLOCKED_TEXT);
    const skip = document.getElementById('lum-maintenance-skip') as HTMLButtonElement;
    expect(skip.hidden).toBe(false);
    skip.click();
    expect(localStorage.getItem('lum-compact-skip-once')).toBe('1');
    expect(relaunch).toHaveBeenCalled();
  });
});

describe('boot error screen', () => {
  it.each([
    [new Error('disk gone'), 'disk gone'],
    [{ message: 'plain object' }, 'plain object'],
    ['a string', 'a string'],
    [new Error(''), 'Error'],
    [undefined, 'Unknown error'],
  ])('shows %o as %s', (err, text) => {
    expect(bootErrorText(err)).toBe(text);
  });

  it('is shown once, above the splash, which it removes', () => {
    showMaintenanceSplash({ relaunch: async () => {} });
    showBootError(new Error('<b>not markup</b>'));
    showBootError(new Error('second'));
    expect(document.getElementById('lum-maintenance-splash')).toBeNull();
    expect(document.querySelectorAll('#lum-boot-error')).toHaveLength(1);
    const screen = document.getElementById('lum-boot-error') as HTMLElement;
    expect(screen.getAttribute('role')).toBe('alert');
    expect(screen.style.zIndex).toBe('2147483001');
    expect(document.getElementById('lum-boot-error-msg')?.textContent).toBe('<b>not markup</b>');
    expect(screen.textContent).toContain('Lumora couldn’t start.');
    expect(screen.textContent).toContain('Version 2.7.7');
  });
});

describe('storage logging', () => {
  it.each([
    [52_428_800, 1_073_741_824, '[storage] usage: 50.0MB / 1024MB (4.88% of quota)'],
    [1_048_576, 0, '[storage] usage: 1.0MB / 0MB (0.00% of quota)'],
  ])('usage %d of %d', (usage, quota, line) => {
    expect(estimateLine(usage, quota)).toBe(line);
  });

  it.each([
    [true, 'info', '[storage] persistent storage GRANTED — Chrome will not auto-evict'],
    [false, 'warn', '[storage] persistent storage DENIED — Chrome may auto-evict data under pressure.'],
  ])('outside the host, persistence %s is logged', async (granted, level, line) => {
    const lines: string[] = [];
    vi.spyOn(console, level as 'info' | 'warn').mockImplementation((first: unknown) => void lines.push(String(first)));
    await logStoragePersistence(false, { persist: async () => granted, estimate: async () => ({ usage: 0, quota: 0 }) });
    expect(lines).toContain(line);
  });

  it('inside the host nothing is requested', async () => {
    const persist = vi.fn(async () => true);
    vi.spyOn(console, 'info').mockImplementation(() => {});
    await logStoragePersistence(true, { persist, estimate: async () => ({}) });
    expect(persist).not.toHaveBeenCalled();
  });
});

describe('main window start-up', () => {
  it('shows the boot error screen instead of the window when start-up fails', async () => {
    const { startMainWindow } = await import('./mainStartup');
    const errors: unknown[][] = [];
    vi.spyOn(console, 'error').mockImplementation((...args: unknown[]) => void errors.push(args));
    vi.spyOn(console, 'info').mockImplementation(() => {});
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    const showMainWindow = vi.fn();
    await startMainWindow({
      inHost: () => false,
      relaunch: async () => {},
      ensureSafetyCopiesDir: async () => null,
      startTodayChannel: () => {},
      showMainWindow,
      initUniverses: () => Promise.reject(new Error('universe database unreadable')),
    });
    expect(showMainWindow).not.toHaveBeenCalled();
    expect(errors[0][0]).toBe('[boot] fatal boot failure:');
    expect(document.getElementById('lum-boot-error-msg')?.textContent).toBe('universe database unreadable');
    expect(document.getElementById('lum-maintenance-splash')).toBeNull();
  });
});
