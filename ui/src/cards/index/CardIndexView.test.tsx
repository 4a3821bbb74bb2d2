import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { SummaryContext, type SummarySource } from '../../space/items/cardSummaries';
import type { Cube, Globe } from '../../space/state/types';
import { CardIndexView, type CardIndexViewProps } from './CardIndexView';

const ids = (prefix: string, n: number) => Array.from({ length: n }, (_, i) => `${prefix}${i}`);
const globe = (id: string, title: string, cardIds: string[]): Globe => ({ id, title, x: 0.5, y: 0.5, ringColor: '#9298A3', cardIds }) as Globe;
const cube = (id: string, title: string, cardIds: string[]): Cube => ({ id, title, x: 0.5, y: 0.5, cardIds }) as Cube;

const made = new Map<string, ReturnType<SummarySource['summary']>>();
const summaries: SummarySource = {
  summary: (id) => {
    let s = made.get(id);
    if (!s) made.set(id, (s = { headline: id.startsWith('u') ? '' : `H ${id}`, textPlain: '', svg: null }));
    return s;
  },
  subscribe: () => () => {},
};

// Rows are 100 px tall, stacked in order; thumbnails are 80 px wide at 100 px steps.
const ROW_H = 100;
function layOut(container: HTMLElement): void {
  const rows = Array.from(container.querySelectorAll<HTMLElement>('[data-index-row]'));
  rows.forEach((row, r) => {
    row.getBoundingClientRect = () => new DOMRect(0, r * ROW_H, 3000, ROW_H);
    row.querySelectorAll<HTMLElement>('[data-index-card]').forEach((thumb, i) => {
      thumb.getBoundingClientRect = () => new DOMRect(300 + i * 100, r * ROW_H + 10, 80, 80);
    });
  });
  document.elementFromPoint = (_x: number, y: number) => rows[Math.floor(y / ROW_H)] ?? null;
}

function setup(globes: Globe[], cubes: Cube[] = [], over: Partial<CardIndexViewProps> = {}) {
  const props = {
    globes,
    cubes,
    mode: 'space' as const,
    onCardClick: vi.fn(),
    onGlobeClick: vi.fn(),
    onCubeClick: vi.fn(),
    onMoveCard: vi.fn(),
    onMoveCardToCube: vi.fn(),
    onRequestDeleteGlobe: vi.fn(),
    onRequestDeleteCube: vi.fn(),
    ...over,
  };
  const view = render(
    <SummaryContext.Provider value={summaries}>
      <CardIndexView {...props} />
    </SummaryContext.Provider>,
  );
  layOut(view.container);
  return { props, view };
}

const thumb = (cardId: string) => document.querySelector(`[data-index-card="${cardId}"]`) as HTMLElement;
const rowY = (r: number) => r * ROW_H + 50;
const slotX = (i: number) => 300 + i * 100 + 40;

function press(cardId: string, x: number, y: number) {
  fireEvent.pointerDown(thumb(cardId), { button: 0, pointerId: 1, clientX: x, clientY: y });
}
function moveTo(x: number, y: number) {
  act(() => {
    window.dispatchEvent(new PointerEvent('pointermove', { pointerId: 1, clientX: x, clientY: y }));
  });
}
function release(x: number, y: number) {
  act(() => {
    window.dispatchEvent(new PointerEvent('pointerup', { pointerId: 1, clientX: x, clientY: y }));
  });
}
function drag(cardId: string, from: { x: number; y: number }, to: { x: number; y: number }) {
  press(cardId, from.x, from.y);
  moveTo(from.x + 10, from.y);
  moveTo(to.x, to.y);
  release(to.x, to.y);
}

beforeEach(() => vi.spyOn(window, 'alert').mockImplementation(() => {}));
afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
  document.body.className = '';
});

describe('card index drag', () => {
  it.each([
    ['no movement', 0, 0],
    ['4 px across', 4, 0],
    ['3 by 3 px', 3, 3],
  ])('a press and release with %s opens the card and moves nothing', (_name, dx, dy) => {
    const { props } = setup([globe('g1', 'A', ['a0', 'a1'])]);
    press('a1', slotX(1), rowY(0));
    moveTo(slotX(1) + dx, rowY(0) + dy);
    release(slotX(1) + dx, rowY(0) + dy);
    expect(props.onCardClick).toHaveBeenCalledWith('a1');
    expect(props.onMoveCard).not.toHaveBeenCalled();
  });

  it.each([
    ['the first card behind the last of its own globe', 'a0', slotX(2) + 60, 0, 2],
    ['the last card to the front', 'a2', 5, 0, 0],
    ['the first card between the second and third', 'a0', slotX(1) + 45, 0, 1],
  ])('%s is reordered', (_name, card, x, row, index) => {
    const { props } = setup([globe('g1', 'A', ['a0', 'a1', 'a2'])]);
    const from = ['a0', 'a1', 'a2'].indexOf(card);
    drag(card, { x: slotX(from), y: rowY(0) }, { x, y: rowY(row) });
    expect(props.onMoveCard).toHaveBeenCalledWith(card, 'g1', index);
    expect(props.onCardClick).not.toHaveBeenCalled();
  });

  it('a card dragged within a full globe’s own row is still reordered', () => {
    const { props } = setup([globe('g1', 'A', ids('a', 28))]);
    drag('a0', { x: slotX(0), y: rowY(0) }, { x: slotX(3) + 50, y: rowY(0) });
    expect(props.onMoveCard).toHaveBeenCalledWith('a0', 'g1', 3);
  });

  it('a full globe refuses the card: it shows the note while hovered and drops nothing', () => {
    const { props } = setup([globe('g1', 'A', ['a0']), globe('g2', 'B', ids('b', 28))]);
    press('a0', slotX(0), rowY(0));
    moveTo(slotX(0) + 10, rowY(0));
    moveTo(slotX(2), rowY(1));
    expect(screen.getByText('Full · 28 max')).toBeTruthy();
    expect(document.querySelector('[data-index-row="g2"]')?.getAttribute('data-target')).toBe('full');
    release(slotX(2), rowY(1));
    expect(props.onMoveCard).not.toHaveBeenCalled();
    expect(screen.queryByText('Full · 28 max')).toBeNull();
  });

  it.each([
    [5, true],
    [6, false],
  ])('onto a cube holding %i cards: moved %s', (n, moved) => {
    const { props } = setup([globe('g1', 'A', ['a0'])], [cube('c1', 'C', ids('c', n))]);
    drag('a0', { x: slotX(0), y: rowY(0) }, { x: slotX(1), y: rowY(1) });
    if (moved) expect(props.onMoveCardToCube).toHaveBeenCalledWith('a0', 'c1');
    else expect(props.onMoveCardToCube).not.toHaveBeenCalled();
  });

  it('moving to another globe lands before the card whose centre is right of the pointer', () => {
    const { props } = setup([globe('g1', 'A', ['a0']), globe('g2', 'B', ['b0', 'b1', 'b2'])]);
    drag('a0', { x: slotX(0), y: rowY(0) }, { x: slotX(1) + 5, y: rowY(1) });
    expect(props.onMoveCard).toHaveBeenCalledWith('a0', 'g2', 2);
  });

  it.each([
    ['Escape', () => act(() => void window.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape' })))],
    ['a cancelled pointer', () => act(() => void window.dispatchEvent(new PointerEvent('pointercancel', { pointerId: 1 })))],
    ['the window losing focus', () => act(() => void window.dispatchEvent(new Event('blur')))],
  ])('%s cancels the drag: the release then drops and opens nothing', (_name, cancel) => {
    const { props } = setup([globe('g1', 'A', ['a0']), globe('g2', 'B', ['b0'])]);
    press('a0', slotX(0), rowY(0));
    moveTo(slotX(0) + 10, rowY(0));
    moveTo(slotX(1), rowY(1));
    expect(document.body.classList.contains('lum-index-dragging')).toBe(true);
    cancel();
    expect(document.body.classList.contains('lum-index-dragging')).toBe(false);
    release(slotX(1), rowY(1));
    expect(props.onMoveCard).not.toHaveBeenCalled();
    expect(props.onCardClick).not.toHaveBeenCalled();
  });

  it('other buttons than the primary do not start a press', () => {
    const { props } = setup([globe('g1', 'A', ['a0'])]);
    fireEvent.pointerDown(thumb('a0'), { button: 2, pointerId: 1, clientX: 10, clientY: 10 });
    release(10, 10);
    expect(props.onCardClick).not.toHaveBeenCalled();
  });
});

describe('card index rows', () => {
  it('shows the counts, the empty notes and untitled cards; Enter opens a card', () => {
    const { props } = setup([], [cube('c1', '', ['u1'])]);
    expect(screen.getByText('No globes yet. Add one from the dock to start collecting cards.')).toBeTruthy();
    expect(screen.getByText('1 of 6 card')).toBeTruthy();
    const t = screen.getByLabelText('Open card "Untitled". Drag to another sphere to move it.');
    fireEvent.keyDown(t, { key: 'Enter' });
    expect(props.onCardClick).toHaveBeenCalledWith('u1');
    fireEvent.click(screen.getByLabelText('Delete cube Untitled'));
    expect(props.onRequestDeleteCube).toHaveBeenCalledWith('c1');
  });

  it('without a cube delete handler cube rows have no delete button', () => {
    setup([globe('g1', 'A', [])], [cube('c1', 'C', [])], { onRequestDeleteCube: undefined });
    expect(screen.queryByLabelText('Delete cube C')).toBeNull();
    expect(screen.getByLabelText('Delete sphere A')).toBeTruthy();
    expect(screen.getByText('No cards on this globe.')).toBeTruthy();
  });

  it('"Save as PDF" is hidden without an exporter, disabled without cards, and reports a failure', async () => {
    setup([globe('g1', 'A', ['a0'])]);
    expect(screen.queryByText('Save as PDF')).toBeNull();
    cleanup();
    const onAlert = vi.fn();
    const onSaveAsPdf = vi.fn(async () => ({ ok: false, error: 'disk full' }));
    setup([globe('g1', 'A', ['a0']), globe('g2', 'B', [])], [], { onSaveAsPdf, onAlert });
    const [full, empty] = screen.getAllByText('Save as PDF') as HTMLButtonElement[];
    expect(empty?.disabled).toBe(true);
    expect(empty?.title).toBe('No cards on this globe yet');
    expect(full?.title).toBe('Save all 1 card as one PDF');
    await act(async () => {
      full?.click();
    });
    expect(onSaveAsPdf).toHaveBeenCalledWith('globe', 'g1');
    expect(onAlert).toHaveBeenCalledWith('Globe PDF export failed: disk full');
  });
});
