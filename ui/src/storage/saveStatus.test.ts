import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import {
  FULL_SAVE_FAILED_LOG,
  LIGHTWEIGHT_SAVE_ISSUE_LOG,
  ageText,
  createLightweightSave,
  createSaveStatusModel,
  isStorageAtRisk,
  saveStatusText,
  type SaveStatusModel,
} from './saveStatus';
import { clearStorageError, reportStorageError, saveState } from './storageError';

describe('save status texts', () => {
  it.each([
    [0, 'just now'],
    [4.9, 'just now'],
    [5, '5s ago'],
    [42, '42s ago'],
    [59, '59s ago'],
    [60, '1m ago'],
    [3599, '59m ago'],
    [3.5 * 3600, '3h ago'],
    [86399, '23h ago'],
    [86400, '1d ago'],
    [10 * 86400 + 5, '10d ago'],
    [-3, 'just now'],
  ])('age of %s seconds reads %s', (s, text) => {
    expect(ageText(s)).toBe(text);
  });

  it.each([
    [{ kind: 'idle', lastSavedAt: null }, ''],
    [{ kind: 'saving', lastSavedAt: 0 }, 'Saving…'],
    [{ kind: 'saved', lastSavedAt: 58_000 }, '✓ Saved 42s ago'],
    [{ kind: 'error', lastSavedAt: null }, '⚠ Save failed — storage full?'],
  ] as const)('pill for %o reads %s', (status, text) => {
    expect(saveStatusText(status, 100_000)).toBe(text);
  });

  it.each([
    [true, null, false],
    [false, true, false],
    [false, false, true],
    [false, null, true],
  ])('in host %s, persisted %s: at risk %s', (inHost, persisted, risk) => {
    expect(isStorageAtRisk(inHost, persisted)).toBe(risk);
  });
});

describe('save status model', () => {
  let clock: number;
  let model: SaveStatusModel;
  let flushCardText: () => Promise<void>;
  let switching: boolean;

  beforeEach(() => {
    vi.useFakeTimers();
    clock = 1000;
    model = createSaveStatusModel(() => clock);
    flushCardText = vi.fn(async () => {});
    switching = false;
    clearStorageError();
  });
  afterEach(() => {
    vi.useRealTimers();
    vi.restoreAllMocks();
    clearStorageError();
  });

  const lightweight = () =>
    createLightweightSave({
      flushCardText: () => flushCardText(),
      isSwitchInProgress: () => switching,
      hasActiveUniverse: () => true,
      status: model,
    });

  it('follows a full save through success, refusal and failure', () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    model.fullSaveStarted();
    expect(model.get().kind).toBe('saving');
    model.fullSaveSucceeded();
    expect(model.get()).toEqual({ kind: 'saved', lastSavedAt: 1000 });

    model.fullSaveStarted();
    model.fullSaveRefused();
    expect(model.get()).toEqual({ kind: 'idle', lastSavedAt: 1000 });

    const err = new Error('disk');
    model.fullSaveFailed(err);
    expect(console.error).toHaveBeenCalledWith(FULL_SAVE_FAILED_LOG, err);
    expect(model.get()).toEqual({ kind: 'error', lastSavedAt: null });
    expect(saveState()).toBe('error');
  });

  it('keeps showing a blob write failure at each lightweight save until a full save succeeds', async () => {
    const save = lightweight();
    save.schedule();
    await vi.advanceTimersByTimeAsync(1000);
    expect(model.get().kind).toBe('saved');

    reportStorageError('blob', new DOMException('x', 'QuotaExceededError'));
    for (let i = 0; i < 2; i++) {
      save.schedule();
      await vi.advanceTimersByTimeAsync(1000);
      expect(saveStatusText(model.get(), clock)).toBe('⚠ Save failed — storage full?');
    }

    clock = 9000;
    model.fullSaveSucceeded();
    save.schedule();
    await vi.advanceTimersByTimeAsync(1000);
    expect(model.get()).toEqual({ kind: 'saved', lastSavedAt: 9000 });
  });

  it('runs one second after the last change, and not at all during a switch or after cancel', async () => {
    const save = lightweight();
    save.schedule();
    await vi.advanceTimersByTimeAsync(600);
    save.schedule();
    await vi.advanceTimersByTimeAsync(999);
    expect(flushCardText).not.toHaveBeenCalled();
    await vi.advanceTimersByTimeAsync(1);
    expect(flushCardText).toHaveBeenCalledTimes(1);

    switching = true;
    save.schedule();
    await vi.advanceTimersByTimeAsync(1000);
    switching = false;
    save.schedule();
    save.cancel();
    await vi.advanceTimersByTimeAsync(1000);
    expect(flushCardText).toHaveBeenCalledTimes(1);
  });

  it('logs a thrown flush and leaves the status alone', async () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    const err = new Error('idb gone');
    flushCardText = async () => {
      throw err;
    };
    const save = lightweight();
    save.schedule();
    await vi.advanceTimersByTimeAsync(1000);
    expect(warn).toHaveBeenCalledWith(LIGHTWEIGHT_SAVE_ISSUE_LOG, err);
    expect(model.get()).toEqual({ kind: 'idle', lastSavedAt: null });
  });
});
