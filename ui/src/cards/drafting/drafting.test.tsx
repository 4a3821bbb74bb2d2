import { act, cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { failPutsTo, freshIndexedDb, readRaw } from '../../storage/blobStore/testing';
import { cardTextStore, initCardTextStore } from '../../storage/cardTextStore';
import { DraftingWindow } from './DraftingWindow';
import { makeDraftCardId, queueDraftedCard } from './draftCards';
import { DRAFT_SAVE_FAILED_TEXT, handOffToDraftWindow, openDraftWindow, type DraftWindowDeps } from './openDraftWindow';

const QUEUE = 'lum-pending-orphans';
const queue = () => JSON.parse(localStorage.getItem(QUEUE) ?? 'null') as unknown;

describe('handing a card to a drafting window', () => {
  it('opens the window only after the text and the drawing writes are stored', async () => {
    const steps: string[] = [];
    let finishDrawing: () => void = () => {};
    const drawing = new Promise<void>((r) => (finishDrawing = r));
    const done = handOffToDraftWindow('c1', {
      flush: async () => void steps.push('flush'),
      blobWritesSettled: () => drawing.then(() => void steps.push('drawing')),
      open: async (id) => void steps.push(`open ${id}`),
      alert: (t) => steps.push(`alert ${t}`),
    });
    await Promise.resolve();
    expect(steps).toEqual(['flush']);
    finishDrawing();
    expect(await done).toBe(true);
    expect(steps).toEqual(['flush', 'drawing', 'open c1']);
  });

  it('a failed save keeps the card here and says so', async () => {
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    const open = vi.fn(async () => {});
    const alert = vi.fn();
    const ok = await handOffToDraftWindow('c1', {
      flush: async () => {
        throw new Error('disk full');
      },
      blobWritesSettled: async () => {},
      open,
      alert,
    });
    expect(ok).toBe(false);
    expect(open).not.toHaveBeenCalled();
    expect(alert).toHaveBeenCalledWith(DRAFT_SAVE_FAILED_TEXT);
    vi.restoreAllMocks();
  });
});

describe('openDraftWindow', () => {
  function deps(inHost: boolean, create: () => Promise<unknown> = async () => null) {
    const opened: string[] = [];
    const created: unknown[] = [];
    const d: DraftWindowDeps = {
      inHost: () => inHost,
      createWindow: async (o) => {
        created.push(o);
        return create();
      },
      openBrowserWindow: (url) => opened.push(url),
      now: () => 1234,
    };
    return { d, opened, created };
  }

  it('asks the host for a drafting window on the card', async () => {
    const { d, opened, created } = deps(true);
    await openDraftWindow('c 1/x', d);
    expect(created).toEqual([
      {
        label: 'draft-1234',
        url: 'index.html?draft=1&card=c%201%2Fx',
        title: 'Lumora — Draft',
        width: 980,
        height: 800,
        minWidth: 720,
        minHeight: 600,
        resizable: true,
      },
    ]);
    expect(opened).toEqual([]);
  });

  it.each([
    ['no host', false, 'c1', '/?draft=1&card=c1'],
    ['the host refuses', true, null, '/?draft=1'],
  ])('%s: a browser window opens instead', async (_name, inHost, cardId, url) => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    const { d, opened } = deps(inHost, async () => {
      throw new Error('no windows');
    });
    await openDraftWindow(cardId, d);
    expect(opened).toEqual([url]);
    if (inHost) expect(String(warn.mock.calls[0][0])).toMatch(/^\[draft\]/);
    vi.restoreAllMocks();
  });
});

describe('draft cards', () => {
  beforeEach(() => localStorage.clear());

  it('ids carry the time and six random characters', () => {
    expect(makeDraftCardId(() => 36 ** 3, () => 0.5)).toMatch(/^c-draft-1000-[0-9a-z]{6}$/);
  });

  it('each card is queued once per universe and other entries stay', () => {
    localStorage.setItem(QUEUE, JSON.stringify([{ universeId: 'u2', cardId: 'x' }]));
    queueDraftedCard('u1', 'x');
    queueDraftedCard('u1', 'x');
    expect(queue()).toEqual([
      { universeId: 'u2', cardId: 'x' },
      { universeId: 'u1', cardId: 'x' },
    ]);
  });
});

describe('DraftingWindow', () => {
  beforeAll(async () => {
    vi.spyOn(console, 'log').mockImplementation(() => {});
    freshIndexedDb();
    await initCardTextStore();
  });
  afterAll(() => {
    cardTextStore.close();
    vi.restoreAllMocks();
  });
  beforeEach(() => localStorage.clear());
  afterEach(cleanup);

  async function show(initialCardId: string | null) {
    const alert = vi.fn();
    const closeWindow = vi.fn();
    await act(async () => {
      render(<DraftingWindow initialCardId={initialCardId} alert={alert} closeWindow={closeWindow} />);
    });
    return { alert, closeWindow };
  }

  it('without an active universe it offers nothing to write', async () => {
    await show(null);
    expect(screen.getByText('No active universe in the main tab — open the app first.')).toBeTruthy();
    expect(screen.getByText('(no active universe)')).toBeTruthy();
    expect((screen.getByRole('button', { name: '+ New Card' }) as HTMLButtonElement).disabled).toBe(true);
  });

  it('hands the card to its universe’s tray and stores it before saying so', async () => {
    localStorage.setItem('lum-active-universe-id', 'u1');
    const channel = new BroadcastChannel('lum-cards');
    const heard: unknown[] = [];
    channel.onmessage = (e) => heard.push(e.data);
    await show('drafted');
    await waitFor(() => expect(queue()).toEqual([{ universeId: 'u1', cardId: 'drafted' }]));
    expect(Object.keys(await readRaw('lum-cardtext', 'cardText'))).toContain('drafted');
    await waitFor(() => expect(heard).toEqual([{ type: 'draft-card-added', cardId: 'drafted', universeId: 'u1' }]));
    await waitFor(() => expect(screen.getByText('(missing universe)')).toBeTruthy());
    channel.close();
  });

  it.each([
    ['×', 'Save this card and close the window'],
    ['New Card', '+ New Card'],
  ])('%s stays on the card and says so when the save fails', async (name, button) => {
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    localStorage.setItem('lum-active-universe-id', 'u1');
    const cardId = `keep-${name}`;
    const { alert, closeWindow } = await show(cardId);
    await waitFor(() => expect(queue()).not.toBeNull());
    fireEvent.change(screen.getByRole('textbox', { name: 'Headline' }), { target: { value: 'unsaved words' } });

    const undo = failPutsTo('cardText');
    try {
      await act(async () => {
        fireEvent.click(screen.getByRole('button', { name: button }));
      });
      await waitFor(() => expect(alert).toHaveBeenCalledWith(DRAFT_SAVE_FAILED_TEXT));
    } finally {
      undo();
    }
    expect(closeWindow).not.toHaveBeenCalled();
    expect(document.querySelector('.lum-card')?.getAttribute('data-card-id')).toBe(cardId);
    expect((screen.getByRole('textbox', { name: 'Headline' }) as HTMLInputElement).value).toBe('unsaved words');

    // Once storing works again the same press goes on.
    await act(async () => {
      fireEvent.click(screen.getByRole('button', { name: button }));
    });
    await waitFor(() =>
      button === '+ New Card'
        ? expect(document.querySelector('.lum-card')?.getAttribute('data-card-id')).toMatch(/^c-draft-/)
        : expect(closeWindow).toHaveBeenCalled(),
    );
    expect(((await readRaw('lum-cardtext', 'cardText'))[cardId] as { headline?: string }).headline).toBe('unsaved words');
    vi.mocked(console.warn).mockRestore();
  });

  it('stores the card when the window loses the focus', async () => {
    localStorage.setItem('lum-active-universe-id', 'u1');
    await show('blurred');
    await waitFor(() => expect(queue()).not.toBeNull());
    fireEvent.change(screen.getByRole('textbox', { name: 'Headline' }), { target: { value: 'before alt-tab' } });
    window.dispatchEvent(new Event('blur'));
    await waitFor(async () =>
      expect(((await readRaw('lum-cardtext', 'cardText')).blurred as { headline?: string })?.headline).toBe('before alt-tab'),
    );
  });
});
