// All slides laid out flat. Built once; its zoom is fitted on every opening.

import { fitGridZoom, gridColumns, GRID_FAR_BELOW, GRID_GAP, GRID_TILE_W, zoomGrid } from '../layout';
import type { Slide } from '../payload';
import { el } from './dom';
import { buildTile } from './tiles';

export interface GridViewOptions {
  slides: readonly Slide[];
  onOpenSlide(index: number): void;
  onBackdrop(): void;
}

export class GridView {
  readonly element: HTMLElement;
  private readonly box: HTMLElement;
  private readonly deck: HTMLElement;
  private zoom = 1;

  constructor(private readonly o: GridViewOptions) {
    this.element = el('div', 'lum-pr-grid-backdrop');
    this.box = el('div', 'lum-pr-grid-box');
    this.deck = el('div', 'lum-pr-grid', { role: 'list', 'aria-label': 'All cards' });
    this.deck.style.gridTemplateColumns = `repeat(${gridColumns(o.slides.length)}, var(--tile-w))`;
    o.slides.forEach((slide, i) => {
      const tile = buildTile(slide, i, 'grid');
      tile.setAttribute('role', 'listitem');
      tile.style.animationDelay = `${Math.min(i, 30) * 18}ms`;
      tile.addEventListener('click', (e) => {
        e.stopPropagation();
        o.onOpenSlide(i);
      });
      this.deck.append(tile);
    });
    this.box.append(this.deck);
    this.element.append(this.box);
    this.element.addEventListener('click', (e) => {
      if (e.target === this.element || e.target === this.box) o.onBackdrop();
    });
    this.element.addEventListener(
      'wheel',
      (e) => {
        e.preventDefault();
        this.setZoom(zoomGrid(this.zoom, e.deltaY));
      },
      { passive: false },
    );
  }

  /** Fits the whole deck to a window of this size. */
  open(width: number, height: number): void {
    this.setZoom(fitGridZoom(this.o.slides.length, width, height));
  }

  get currentZoom(): number {
    return this.zoom;
  }

  private setZoom(zoom: number): void {
    this.zoom = zoom;
    this.deck.style.setProperty('--tile-w', `${GRID_TILE_W * zoom}px`);
    this.deck.style.setProperty('--gap', `${GRID_GAP * zoom}px`);
    this.deck.classList.toggle('is-far', zoom < GRID_FAR_BELOW);
  }
}
