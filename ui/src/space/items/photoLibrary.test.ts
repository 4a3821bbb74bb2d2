import { afterEach, describe, expect, it, vi } from 'vitest';
import { putLibraryPhoto, readLibrary, removeLibraryPhoto } from './photoLibrary';

const A = 'data:image/jpeg;base64,' + 'A'.repeat(40);
const B = 'data:image/jpeg;base64,' + 'B'.repeat(40);

afterEach(() => {
  vi.restoreAllMocks();
  localStorage.clear();
});

describe('the shared photo library', () => {
  it('stores, reads and empties slots under their global keys', () => {
    expect(putLibraryPhoto(2, A)).toBe(true);
    expect(localStorage.getItem('lum-icon-library-slot-2')).toBe(A);
    expect(readLibrary()).toEqual([null, A, null]);
    removeLibraryPhoto(2);
    expect(readLibrary()).toEqual([null, null, null]);
  });

  it('a full store refuses the photo and leaves the slot as it was', () => {
    putLibraryPhoto(1, A);
    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new DOMException('full', 'QuotaExceededError');
    });
    expect(putLibraryPhoto(1, B)).toBe(false);
    expect(putLibraryPhoto(3, B)).toBe(false);
    expect(readLibrary()).toEqual([A, null, null]);
  });

  it('never stores or shows anything but a safe photo', () => {
    expect(putLibraryPhoto(1, 'data:image/svg+xml;base64,PHN2ZyBvbmxvYWQ9YWxlcnQoMSk+')).toBe(false);
    localStorage.setItem('lum-icon-library-slot-3', 'javascript:alert(1)');
    expect(readLibrary()).toEqual([null, null, null]);
  });
});
