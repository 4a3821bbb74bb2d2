import { act, cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { appState, icon, photoStore } from '../state/ops/fixtures';
import type { AppState } from '../state/types';
import { IconEditor } from './IconEditor';
import { LIBRARY_FULL } from './photoLibrary';
import { TOO_LARGE, type PreparedPhoto } from './photos';

const JPEG = 'data:image/jpeg;base64,' + 'J'.repeat(40);
const OLD = 'data:image/jpeg;base64,' + 'O'.repeat(40);

afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
  localStorage.clear();
});

function open(opts: { state?: AppState; iconId?: string | null; prepared?: PreparedPhoto; confirm?: boolean } = {}) {
  let state = opts.state ?? appState();
  const photos = photoStore();
  const onApply = vi.fn((op: (s: AppState) => AppState) => {
    state = op(state);
  });
  const onClose = vi.fn();
  render(
    <IconEditor
      iconId={opts.iconId ?? null}
      state={state}
      photos={photos}
      onApply={onApply}
      onClose={onClose}
      preparePhoto={async () => opts.prepared ?? { ok: true, dataUrl: JPEG }}
      confirm={() => opts.confirm ?? true}
    />,
  );
  return { onApply, onClose, photos, get state() {
    return state;
  } };
}

const pick = async (input: HTMLInputElement) => {
  await act(async () => {
    fireEvent.change(input, { target: { files: [new File(['x'], 'a.png', { type: 'image/png' })] } });
  });
};

describe('the icon editor', () => {
  it('creates a frameless gray solar system icon by default', () => {
    const ed = open();
    fireEvent.click(screen.getByText('Create Icon'));
    expect(ed.state.icons).toHaveLength(1);
    expect(ed.state.icons[0]).toMatchObject({ source: { kind: 'builtin', key: 'solar' }, frameColor: '#8A8A8A', noBorder: true });
    expect(ed.onClose).toHaveBeenCalled();
  });

  it('a photo picked into an empty slot is kept in the library and becomes the source, named "Custom"', async () => {
    const ed = open();
    const slot = document.querySelector('[data-slot-input]') as HTMLInputElement;
    fireEvent.click(screen.getAllByTitle('Upload a photo to save here')[0]);
    await pick(slot);
    expect(localStorage.getItem('lum-icon-library-slot-1')).toBe(JPEG);
    fireEvent.click(screen.getByText('Create Icon'));
    const made = ed.state.icons[0];
    expect(made.label).toBe('Custom');
    expect(ed.photos.data.get(made.id)).toBe(JPEG);
  });

  it('a full library shows its message and changes nothing', async () => {
    localStorage.setItem('lum-icon-library-slot-2', OLD);
    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new DOMException('full', 'QuotaExceededError');
    });
    const ed = open();
    fireEvent.click(screen.getAllByTitle('Upload a photo to save here')[0]);
    await pick(document.querySelector('[data-slot-input]') as HTMLInputElement);
    await waitFor(() => expect(screen.getByRole('alert').textContent).toBe(LIBRARY_FULL));
    expect(localStorage.getItem('lum-icon-library-slot-1')).toBeNull();
    expect(localStorage.getItem('lum-icon-library-slot-2')).toBe(OLD);
    expect(screen.queryByText('Photo will be auto-cropped to a square. Drag-to-reframe comes in a future update.')).toBeNull();
    expect(ed.onApply).not.toHaveBeenCalled();
  });

  it('an oversize upload says so and leaves the source alone', async () => {
    const ed = open({ prepared: { ok: false, message: TOO_LARGE } });
    await pick(document.querySelector('[data-upload-input]') as HTMLInputElement);
    expect(screen.getByRole('alert').textContent).toBe(TOO_LARGE);
    fireEvent.click(screen.getByText('Create Icon'));
    expect(ed.state.icons[0].source).toEqual({ kind: 'builtin', key: 'solar' });
  });

  it('Delete asks first, and the photo stays for undo', () => {
    const photoIcon = icon('i', { source: { kind: 'photo', dataUrl: '' } });
    const ed = open({ state: appState({ icons: [photoIcon] }), iconId: 'i' });
    ed.photos.putIconPhoto('i', JPEG);
    fireEvent.click(screen.getByText('Delete'));
    expect(ed.state.icons).toEqual([]);
    expect(ed.photos.data.get('i')).toBe(JPEG);
  });

  it('a declined delete changes nothing', () => {
    const ed = open({ state: appState({ icons: [icon('i')] }), iconId: 'i', confirm: false });
    fireEvent.click(screen.getByText('Delete'));
    expect(ed.onApply).not.toHaveBeenCalled();
  });

  it.each([
    ['#6da3c4', '#6DA3C4'],
    ['abc', '#ABC'],
    ['#12', '#8A8A8A'],
  ])('the hex field takes %s as %s', (typed, colour) => {
    const ed = open();
    const field = screen.getByLabelText('Custom hex color');
    fireEvent.change(field, { target: { value: typed } });
    fireEvent.keyDown(field, { key: 'Enter' });
    fireEvent.click(screen.getByText('Create Icon'));
    expect(ed.state.icons[0].frameColor).toBe(colour);
  });
});
