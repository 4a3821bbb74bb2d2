import { afterEach, describe, expect, it, vi } from 'vitest';
import { EVENT_STORAGE_ERROR } from './keys';
import { clearStorageError, isQuotaError, onStorageError, reportStorageError, saveState } from './storageError';

afterEach(() => clearStorageError());

describe('storage errors', () => {
  it.each([
    [new DOMException('x', 'QuotaExceededError'), true],
    [{ name: 'NS_ERROR_DOM_QUOTA_REACHED' }, true],
    [{ name: 'Whatever', code: 22 }, true],
    [{ name: 'QuotaExceeded' }, false],
    [{ code: '22' }, false],
    [new Error('QuotaExceededError'), false],
    [new DOMException('x', 'InvalidStateError'), false],
    ['QuotaExceededError', false],
    [null, false],
  ])('isQuotaError(%o) is %s', (err, expected) => {
    expect(isQuotaError(err)).toBe(expected);
  });

  it('turns the save state to error and tells the window, until cleared', () => {
    const seen = vi.fn();
    const stop = onStorageError(seen);
    reportStorageError('blob', new DOMException('x', 'QuotaExceededError'));
    expect(saveState()).toBe('error');
    expect(seen).toHaveBeenCalledWith({ source: 'blob', quotaLike: true });
    reportStorageError('bundle', new Error('disk'));
    expect(seen).toHaveBeenLastCalledWith({ source: 'bundle', quotaLike: false });
    clearStorageError();
    expect(saveState()).toBe('saved');
    stop();
  });

  it('reads an event without detail as quota-like', () => {
    const seen = vi.fn();
    const stop = onStorageError(seen);
    window.dispatchEvent(new Event(EVENT_STORAGE_ERROR));
    expect(seen).toHaveBeenCalledWith({ source: '', quotaLike: true });
    stop();
  });
});
