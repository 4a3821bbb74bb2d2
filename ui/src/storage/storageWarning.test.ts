import { describe, expect, it } from 'vitest';
import { reportStorageError, clearStorageError } from './storageError';
import { createStorageWarningModel, storageWarningText } from './storageWarning';

describe('storage warning', () => {
  it.each([
    [true, 'Storage is full.'],
    [false, 'Some changes couldn’t be saved.'],
  ])('quota-like %s heads the banner with %s', (quotaLike, headline) => {
    const t = storageWarningText(quotaLike);
    expect(t.headline).toBe(headline);
    expect(t.body).toBe('Recent changes may not be saved — export this universe now so you don’t lose work.');
    expect(t.dismissLabel).toBe('Dismiss storage warning');
  });

  it('shows on reports and write failures, keeping the last quota flag', () => {
    const m = createStorageWarningModel();
    const stop = m.listen();
    m.appStateWriteResult(false);
    expect(m.get()).toEqual({ visible: true, quotaLike: true });
    m.appStateWriteResult(true);
    reportStorageError('blob', new Error('not quota'));
    expect(m.get()).toEqual({ visible: true, quotaLike: false });
    m.dismiss();
    m.appStateWriteResult(false);
    expect(m.get()).toEqual({ visible: true, quotaLike: false });
    stop();
    clearStorageError();
  });
});
