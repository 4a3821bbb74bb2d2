import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { createCardTextStore, type CardTextStore } from '../../storage/cardTextStore';
import { freshIndexedDb } from '../../storage/blobStore/testing';
import { createCardMetaAccess, type CardMetaAccess } from '../meta';
import { CardEditor, type CardEditorProps } from './CardEditor';
import { CardOverlay, DELETE_CARD_TEXT } from './CardOverlay';
import { PRIOR_STAMP } from './editorState';
import { onCardEdited } from './cardEvents';
import { followCardLink } from './richText';

let store: CardTextStore;
let clock = 1000;
let records: CardMetaAccess;

beforeEach(async () => {
  vi.spyOn(console, 'log').mockImplementation(() => {});
  freshIndexedDb();
  store = createCardTextStore();
  await store.init();
  clock = 1000;
  records = createCardMetaAccess(store, () => clock);
});
afterEach(async () => {
  cleanup();
  await store.flush().catch(() => {});
  store.close();
  vi.restoreAllMocks();
});

async function flip(to: 'back' | 'front'): Promise<void> {
  await act(async () => {
    fireEvent.click(screen.getByRole('button', { name: to === 'back' ? 'Flip to back' : 'Back to front' }));
    await new Promise((r) => requestAnimationFrame(r));
  });
}

function open(props: Partial<CardEditorProps> = {}) {
  return render(<CardEditor id="c" isOrphan={false} records={records} snapshot={() => undefined} {...props} />);
}

describe('writing the record', () => {
  it('opening a never-edited card creates its record; reopening changes only the update time', () => {
    open().unmount();
    const first = store.get('c');
    expect(first).toEqual({
      headline: '',
      textHtml: '',
      textSize: 'md',
      tags: [],
      searchPhrases: '',
      textPanelRatio: 1 / 3,
      createdAt: 1000,
      updatedAt: 1000,
    });
    clock = 5000;
    open().unmount();
    expect(store.get('c')).toEqual({ ...first, updatedAt: 5000 });
  });

  it('a record from before creation dates says so and never gains one', async () => {
    store.merge('c', { headline: 'old', updatedAt: 10 });
    open();
    await flip('back');
    expect(screen.getByText(`Date Created: ${PRIOR_STAMP}`)).toBeTruthy();
    await flip('front');
    fireEvent.change(screen.getByRole('textbox', { name: 'Headline' }), { target: { value: 'new' } });
    expect(store.get('c')?.createdAt).toBeUndefined();
    expect(store.get('c')?.headline).toBe('new');
  });

  it('every change is in the record at once and is announced', () => {
    const heard: string[] = [];
    const stop = onCardEdited((id) => heard.push(id));
    open();
    fireEvent.change(screen.getByRole('textbox', { name: 'Headline' }), { target: { value: 'Now' } });
    expect(store.get('c')?.headline).toBe('Now');
    expect(store.hasPendingWrites()).toBe(true);
    expect(heard).toEqual(['c', 'c']);
    stop();
  });
});

describe('the back', () => {
  it('tags: Enter adds once, blanks never, Backspace and × remove', async () => {
    open();
    await flip('back');
    const field = screen.getByPlaceholderText('Add a tag and press Enter…');
    const enter = (text: string) => {
      fireEvent.change(field, { target: { value: text } });
      fireEvent.keyDown(field, { key: 'Enter' });
    };
    enter(' idea ');
    enter('idea');
    enter('   ');
    enter('plan');
    expect(store.get('c')?.tags).toEqual(['idea', 'plan']);
    fireEvent.keyDown(field, { key: 'Backspace' });
    expect(store.get('c')?.tags).toEqual(['idea']);
    fireEvent.click(screen.getByRole('button', { name: 'Remove tag idea' }));
    expect(store.get('c')?.tags).toEqual([]);
  });

  it('the kind buttons toggle; Clear shows while anything is set and clears all of it', async () => {
    open();
    await flip('back');
    expect(screen.queryByRole('button', { name: 'Clear' })).toBeNull();
    fireEvent.change(screen.getByLabelText('Alert date'), { target: { value: '2030-03-04' } });
    fireEvent.click(screen.getByRole('button', { name: 'Highlight' }));
    expect(store.get('c')).toMatchObject({ alertKind: 'highlight', alertAt: new Date(2030, 2, 4, 9).toISOString() });
    fireEvent.click(screen.getByRole('button', { name: 'Highlight' }));
    expect(store.get('c')?.alertKind).toBeUndefined();
    fireEvent.click(screen.getByRole('button', { name: 'Clear' }));
    expect((screen.getByLabelText('Alert date') as HTMLInputElement).value).toBe('');
    expect(screen.queryByRole('button', { name: 'Clear' })).toBeNull();
  });
});

describe('buttons by situation', () => {
  it.each([
    { isOrphan: true, addToGlobe: true, move: false },
    { isOrphan: false, addToGlobe: false, move: true },
  ])('tray card $isOrphan: Add to Globe $addToGlobe, Move $move', async ({ isOrphan, addToGlobe, move }) => {
    open({ isOrphan, onPlaceOnGlobe: () => {}, onMoveToDifferentGlobe: () => {} });
    expect(screen.queryByRole('button', { name: 'Add to Globe' }) !== null).toBe(addToGlobe);
    expect(screen.getByRole('button', { name: 'Draw' })).toBeTruthy();
    await flip('back');
    expect(screen.queryByRole('button', { name: 'Move to a Different Globe' }) !== null).toBe(move);
    // Without an exporter there is nothing to offer.
    expect(screen.queryByRole('button', { name: /Draft in new window|PDF/ })).toBeNull();
  });

  it('"Save as PDF" reads "Generating…" and ignores presses until the export answers', async () => {
    let finish: () => void = () => {};
    const onSavePdf = vi.fn(() => new Promise<void>((r) => (finish = r)));
    open({ onSavePdf });
    await flip('back');
    fireEvent.click(screen.getByRole('button', { name: 'Save as PDF' }));
    const busy = screen.getByRole('button', { name: 'Generating…' }) as HTMLButtonElement;
    expect(busy.disabled).toBe(true);
    fireEvent.click(busy);
    expect(onSavePdf).toHaveBeenCalledTimes(1);
    await act(async () => finish());
    expect(screen.getByRole('button', { name: 'Save as PDF' })).toBeTruthy();
  });

  it('text size steps stop at the ends', () => {
    store.merge('c', { textSize: 'xl' });
    open();
    expect((screen.getByRole('button', { name: 'Larger text' }) as HTMLButtonElement).disabled).toBe(true);
    for (let i = 0; i < 3; i++) fireEvent.click(screen.getByRole('button', { name: 'Smaller text' }));
    expect(store.get('c')?.textSize).toBe('sm');
    expect((screen.getByRole('button', { name: 'Smaller text' }) as HTMLButtonElement).disabled).toBe(true);
  });

  it('a ratio at either edge hides that side', () => {
    store.merge('c', { textPanelRatio: 0 });
    open();
    expect(screen.queryByRole('textbox', { name: 'Card text' })).toBeNull();
    expect(screen.getByText('No drawing yet')).toBeTruthy();
    cleanup();
    store.merge('c', { textPanelRatio: 0.99 });
    open();
    expect(screen.getByRole('textbox', { name: 'Card text' })).toBeTruthy();
    expect(screen.queryByText('No drawing yet')).toBeNull();
  });

  it('a drawing snapshot is shown only as an image', () => {
    const svg = '<svg xmlns="http://www.w3.org/2000/svg"><script>window.__ran=1</script><text>Hi</text></svg>';
    open({ snapshot: () => svg });
    const img = screen.getByRole('img', { name: 'Drawing' }) as HTMLImageElement;
    expect(img.src.startsWith('data:image/svg+xml')).toBe(true);
    expect(document.querySelector('.lum-card-drawing-side svg, .lum-card script')).toBeNull();
    expect(store.get('c')?.drawingText).toBe('Hi');
  });
});

describe('the overlay', () => {
  it('deletes only after the confirmation, and offers previous/next only where they exist', () => {
    const onDelete = vi.fn();
    const confirm = vi.fn(() => false);
    const onNext = vi.fn();
    render(
      <CardOverlay cardId="c" isOrphan={false} onClose={() => {}} onDelete={onDelete} onNext={onNext} position={{ index: 1, total: 3 }} confirm={confirm} />,
    );
    fireEvent.click(screen.getByRole('button', { name: 'Delete this card' }));
    expect(confirm).toHaveBeenCalledWith(DELETE_CARD_TEXT);
    expect(onDelete).not.toHaveBeenCalled();
    confirm.mockReturnValue(true);
    fireEvent.click(screen.getByRole('button', { name: 'Delete this card' }));
    expect(onDelete).toHaveBeenCalledTimes(1);

    expect(screen.queryByRole('button', { name: 'Previous card' })).toBeNull();
    expect(screen.getByLabelText('Card position').textContent).toBe('1/3');
    act(() => {
      window.dispatchEvent(new KeyboardEvent('keydown', { key: 'ArrowRight' }));
    });
    expect(onNext).toHaveBeenCalledTimes(1);
    // Arrows in a text field move the caret, not the card.
    const headline = screen.getByRole('textbox', { name: 'Headline' });
    headline.focus();
    fireEvent.keyDown(headline, { key: 'ArrowRight' });
    expect(onNext).toHaveBeenCalledTimes(1);
  });

  it('closes from × and from a press on the dimmed layer, never from a press on the card or its controls', () => {
    const onClose = vi.fn();
    render(<CardOverlay cardId="c" isOrphan={false} onClose={onClose} onDelete={() => {}} position={null} confirm={() => false} />);
    const layer = screen.getByRole('dialog', { name: 'Card' });
    for (const target of [
      screen.getByRole('button', { name: 'Close (Esc)' }),
      screen.getByRole('button', { name: 'Delete this card' }),
      screen.getByRole('textbox', { name: 'Headline' }),
      layer.querySelector('.lum-card') as HTMLElement,
    ]) {
      fireEvent.pointerDown(target);
    }
    expect(onClose).not.toHaveBeenCalled();
    fireEvent.click(screen.getByRole('button', { name: 'Close (Esc)' }));
    expect(onClose).toHaveBeenCalledTimes(1);
    fireEvent.pointerDown(layer);
    expect(onClose).toHaveBeenCalledTimes(2);
  });
});

describe('following a link', () => {
  it.each([
    ['https://x.org', true, ['host https://x.org']],
    ['mailto:me@x.org', true, ['host mailto:me@x.org']],
    ['https://x.org', false, ['window https://x.org']],
    ['javascript:alert(1)', true, []],
    ['ftp://x.org', false, []],
    [null, true, []],
  ])('%j with host %s', async (href, inHost, calls) => {
    const seen: string[] = [];
    await followCardLink(href, {
      inHost: () => inHost,
      openUrl: async (u) => void seen.push(`host ${u}`),
      openWindow: (u) => void seen.push(`window ${u}`),
    });
    expect(seen).toEqual(calls);
  });

  it('a failed host open is logged under the card tag', async () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    await followCardLink('https://x.org', {
      inHost: () => true,
      openUrl: async () => {
        throw new Error('nope');
      },
      openWindow: () => {},
    });
    expect(warn.mock.calls[0][0]).toBe('[card] open_url failed:');
  });
});

describe('the first focus', () => {
  it('keys typed before the first frame keep the caret where typing left it', async () => {
    open({ autoFocusTitle: true });
    const headline = screen.getByRole('textbox', { name: 'Headline' }) as HTMLInputElement;
    headline.focus();
    fireEvent.keyDown(headline, { key: 'r' });
    fireEvent.change(headline, { target: { value: 'Harbour' } });
    headline.setSelectionRange(7, 7);
    await act(async () => {
      await new Promise((r) => requestAnimationFrame(r));
      await new Promise((r) => requestAnimationFrame(r));
    });
    expect(headline.selectionStart).toBe(7);
  });
});
