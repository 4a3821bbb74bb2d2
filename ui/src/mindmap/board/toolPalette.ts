// The round tool palette floating over the scene: four buttons on a circle,
// a Titles flyout, a close button and a centre grip to drag it by.

import { button, el } from './dom';

export interface PaletteActions {
  onAtlas(): void;
  onTitles(which: 'l1' | 'l2' | 'l3'): void;
  onGrid(): void;
  onFlat(): void;
  onClosed(): void;
}

export interface ToolPalette {
  element: HTMLElement;
  update(s: { atlas: boolean; flat: boolean; gridHidden: boolean; titles: { l1: boolean; l2: boolean; l3: boolean } }): void;
  setOpen(open: boolean): void;
  isOpen(): boolean;
  /** Escape: the flyout closes first, then the palette. */
  escape(): void;
}

const SIZE = 196;
const RADIUS = 64;

/** Where the palette opens: 30 px from the left, vertically centred but not above 90 px. */
export function paletteStart(windowHeight: number): { left: number; top: number } {
  return { left: 30, top: Math.max(90, windowHeight / 2 - 98) };
}

export function clampPalette(left: number, top: number, width: number, height: number): { left: number; top: number } {
  return { left: Math.min(Math.max(0, left), Math.max(0, width - SIZE)), top: Math.min(Math.max(0, top), Math.max(0, height - SIZE)) };
}

export function buildToolPalette(a: PaletteActions): ToolPalette {
  const at = (angleDeg: number): Partial<CSSStyleDeclaration> => {
    const r = (angleDeg * Math.PI) / 180;
    return { left: `${SIZE / 2 + RADIUS * Math.sin(r)}px`, top: `${SIZE / 2 - RADIUS * Math.cos(r)}px` };
  };
  const atlas = button('Atlas', undefined, a.onAtlas, 'mm-pal-btn');
  Object.assign(atlas.style, at(0));
  const titles = button('Titles', undefined, () => (flyout.hidden = !flyout.hidden), 'mm-pal-btn');
  Object.assign(titles.style, at(90));
  const grid = button('Hide Grid', undefined, a.onGrid, 'mm-pal-btn');
  Object.assign(grid.style, at(180));
  const flat = button('2D', undefined, a.onFlat, 'mm-pal-btn');
  Object.assign(flat.style, at(270));
  const rows = {
    l1: button('White', undefined, () => a.onTitles('l1'), 'mm-menu-item'),
    l2: button('Blue', undefined, () => a.onTitles('l2'), 'mm-menu-item'),
    l3: button('Purple', undefined, () => a.onTitles('l3'), 'mm-menu-item'),
  };
  const flyout = el('div', { className: 'mm-pal-flyout' }, [el('div', { className: 'mm-menu-label', text: 'Titles' }), rows.l1, rows.l2, rows.l3]);
  flyout.hidden = true;
  const close = button('✕', 'Close (Esc)', () => setOpen(false), 'mm-pal-close');
  const grip = el('div', { className: 'mm-pal-grip', title: 'Drag to move' });
  const element = el('div', { className: 'mm-palette' }, [atlas, titles, grid, flat, close, grip, flyout]);
  const start = paletteStart(window.innerHeight);
  element.style.left = `${start.left}px`;
  element.style.top = `${start.top}px`;

  grip.addEventListener('pointerdown', (e) => {
    e.preventDefault();
    e.stopPropagation();
    const ox = e.clientX - element.offsetLeft;
    const oy = e.clientY - element.offsetTop;
    const move = (m: PointerEvent) => {
      const p = clampPalette(m.clientX - ox, m.clientY - oy, window.innerWidth, window.innerHeight);
      element.style.left = `${p.left}px`;
      element.style.top = `${p.top}px`;
    };
    const up = () => {
      window.removeEventListener('pointermove', move);
      window.removeEventListener('pointerup', up);
    };
    window.addEventListener('pointermove', move);
    window.addEventListener('pointerup', up);
  });
  element.addEventListener('pointerdown', (e) => e.stopPropagation());
  element.addEventListener('click', (e) => e.stopPropagation());

  let open = true;
  function setOpen(next: boolean): void {
    open = next;
    element.hidden = !next;
    if (!next) {
      flyout.hidden = true;
      a.onClosed();
    }
  }

  return {
    element,
    update(s) {
      atlas.textContent = s.atlas ? 'Work' : 'Atlas';
      atlas.disabled = s.flat;
      grid.textContent = s.gridHidden ? 'Show Grid' : 'Hide Grid';
      flat.textContent = s.flat ? '3D' : '2D';
      for (const k of ['l1', 'l2', 'l3'] as const) rows[k].classList.toggle('mm-checked', s.titles[k]);
    },
    setOpen,
    isOpen: () => open,
    escape() {
      if (!flyout.hidden) flyout.hidden = true;
      else if (open) setOpen(false);
    },
  };
}
