// The presenter window: boots from the stored payload and walks between the
// three altitudes, CUBE → GRID → SLIDE, with Escape one step back up.

import { parsePayload, type HeadlineColor, type PresenterPayload } from '../payload';
import { CubeView, type Clock } from './cube';
import { el, textEl } from './dom';
import { GridView } from './grid';
import { SlideView } from './slide';

export type Altitude = 'CUBE' | 'GRID' | 'SLIDE';

export const EMPTY_NOTE = 'This globe has no cards yet — add a few, then present.';
export const FAILED_NOTE = 'Could not load the presentation — close this window and press Present again.';
export const HINT = 'drag to rotate · scroll to zoom · double-click to unpack';
export const HEADLINE_COLOURS: Record<HeadlineColor, string> = { white: '#ffffff', red: '#E63329', grey: '#9AA1AC' };

export interface WindowControls {
  /** Null when full screen cannot be used here: the button is hidden. */
  fullScreen: { toggle(): Promise<void> } | null;
  /** Null when this window cannot be closed from the page. */
  close: (() => void) | null;
}

export interface PresenterDeps {
  root: HTMLElement;
  pid: string | null;
  read(pid: string): Promise<unknown>;
  clock: Clock;
  controls: WindowControls;
  /** The document title for a globe name. */
  titleFor(name: string): string;
  setTitle(title: string): void;
  size(): { width: number; height: number };
  onFrame?(): void;
}

export interface PresenterHandle {
  readonly altitude: Altitude | 'EMPTY' | 'FAILED';
}

export async function bootPresenter(d: PresenterDeps): Promise<PresenterHandle> {
  let payload: PresenterPayload | null = null;
  try {
    payload = d.pid ? parsePayload(await d.read(d.pid)) : null;
  } catch (err) {
    console.warn('[presenter] could not read the presentation:', err);
    showNote(d, FAILED_NOTE);
    return { altitude: 'FAILED' };
  }
  if (!payload) {
    showNote(d, EMPTY_NOTE);
    return { altitude: 'EMPTY' };
  }
  return new Presenter(d, payload);
}

function showNote(d: PresenterDeps, text: string): void {
  d.root.replaceChildren(chrome(d, null).bar, textEl('p', 'lum-pr-note', text));
  d.root.dataset.altitude = 'NOTE';
}

interface Chrome {
  bar: HTMLElement;
  back: HTMLButtonElement;
}

function chrome(d: PresenterDeps, onBack: (() => void) | null): Chrome {
  const bar = el('div', 'lum-pr-chrome');
  const back = el('button', 'lum-pr-back', { type: 'button', title: 'Back (Esc)' });
  back.textContent = '← BACK';
  back.hidden = true;
  if (onBack) back.addEventListener('click', onBack);
  const right = el('div', 'lum-pr-chrome-right');
  if (d.controls.fullScreen) {
    const fs = el('button', 'lum-pr-fullscreen', { type: 'button', title: 'Fullscreen (F)', 'aria-label': 'Fullscreen' });
    // Not every system face has the full-screen sign: draw it.
    fs.append(fullScreenGlyph());
    const toggle = d.controls.fullScreen.toggle;
    fs.addEventListener('click', () => void toggle().catch((err) => console.warn('[presenter] full screen failed:', err)));
    right.append(fs);
  }
  if (d.controls.close) {
    const close = el('button', 'lum-pr-close', { type: 'button', title: 'Close (⌘W)', 'aria-label': 'Close' });
    close.textContent = '✕';
    close.addEventListener('click', d.controls.close);
    right.append(close);
  }
  bar.append(back, right);
  return { bar, back };
}

function fullScreenGlyph(): SVGSVGElement {
  const ns = 'http://www.w3.org/2000/svg';
  const svg = document.createElementNS(ns, 'svg');
  svg.setAttribute('viewBox', '0 0 16 16');
  svg.setAttribute('width', '14');
  svg.setAttribute('height', '14');
  svg.setAttribute('aria-hidden', 'true');
  svg.setAttribute('class', 'lum-pr-glyph');
  const path = document.createElementNS(ns, 'path');
  path.setAttribute('d', 'M2 6V2h4M10 2h4v4M14 10v4h-4M6 14H2v-4');
  path.setAttribute('fill', 'none');
  path.setAttribute('stroke', 'currentColor');
  path.setAttribute('stroke-width', '1.6');
  svg.append(path);
  return svg;
}

class Presenter implements PresenterHandle {
  altitude: Altitude = 'CUBE';
  private readonly cube: CubeView;
  private grid: GridView | null = null;
  private readonly slide: SlideView;
  private readonly layer: HTMLElement;
  private readonly ui: Chrome;
  private readonly hint: HTMLElement;
  private readonly headline: HTMLElement | null;

  constructor(
    private readonly d: PresenterDeps,
    private readonly payload: PresenterPayload,
  ) {
    const { slides } = payload;
    this.cube = new CubeView({ slides, clock: d.clock, size: d.size(), onUnpack: () => this.go('GRID'), onFrame: d.onFrame });
    this.slide = new SlideView({ slides, onBackdrop: () => this.go('GRID') });
    this.layer = el('div', 'lum-pr-layer');
    this.ui = chrome(d, () => this.up());
    this.hint = textEl('div', 'lum-pr-hint', HINT);
    const words = payload.headline.trim();
    this.headline = words ? textEl('div', 'lum-pr-headline', words) : null;
    if (this.headline) this.headline.style.color = HEADLINE_COLOURS[payload.headlineColor];
    d.root.replaceChildren(this.cube.element, this.layer, ...(this.headline ? [this.headline] : []), this.hint, this.ui.bar);
    d.setTitle(d.titleFor(payload.globeName));
    this.resize();
    window.addEventListener('resize', this.resize);
    document.addEventListener('keydown', this.onKey);
    this.render();
  }

  /** Escape: one altitude up; nothing at the cube. */
  up(): void {
    if (this.altitude === 'SLIDE') this.go('GRID');
    else if (this.altitude === 'GRID') this.go('CUBE');
  }

  go(altitude: Altitude, slideIndex = 0): void {
    if (altitude === 'GRID') {
      const size = this.d.size();
      this.grid ??= new GridView({
        slides: this.payload.slides,
        onOpenSlide: (i) => this.go('SLIDE', i),
        onBackdrop: () => this.go('CUBE'),
      });
      if (this.altitude !== 'SLIDE') this.grid.open(size.width, size.height);
    }
    if (altitude === 'SLIDE') this.slide.show(slideIndex);
    this.altitude = altitude;
    this.render();
  }

  private render(): void {
    const a = this.altitude;
    this.d.root.dataset.altitude = a;
    this.cube.setActive(a === 'CUBE');
    const layers: HTMLElement[] = [];
    if (a !== 'CUBE' && this.grid) layers.push(this.grid.element);
    if (a === 'SLIDE') layers.push(this.slide.element);
    this.layer.replaceChildren(...layers);
    this.ui.back.hidden = a === 'CUBE';
    this.hint.hidden = a !== 'CUBE';
    if (this.headline) this.headline.hidden = a !== 'CUBE';
  }

  private readonly resize = (): void => {
    const { width, height } = this.d.size();
    this.cube.resize(width, height);
    if (this.headline) this.headline.style.fontSize = `${Math.min(52, Math.max(26, width * 0.036))}px`;
  };

  private readonly onKey = (e: KeyboardEvent): void => {
    if (e.altKey || e.ctrlKey || e.metaKey) return;
    switch (e.key) {
      case 'Escape':
        this.up();
        break;
      case 'ArrowRight':
      case 'ArrowLeft': {
        const step = e.key === 'ArrowRight' ? 1 : -1;
        if (this.altitude === 'SLIDE') this.slide.step(step);
        else this.cube.snapBy(step);
        break;
      }
      case 'f':
      case 'F':
        void this.d.controls.fullScreen?.toggle().catch((err) => console.warn('[presenter] full screen failed:', err));
        break;
      default:
        return;
    }
    e.preventDefault();
  };
}
