// One slide full size, with previous and next that wrap around.

import { sanitizeToTags } from '../../cards/editor/sanitize';
import { stepSlide } from '../layout';
import type { Slide } from '../payload';
import { drawingImg, el, textEl } from './dom';
import { UNTITLED } from './tiles';

export const SLIDE_TAGS = ['B', 'STRONG', 'I', 'EM', 'U', 'P', 'BR', 'DIV', 'SPAN', 'UL', 'OL', 'LI'] as const;

/** Card text reduced to the slide's tags with no attributes. */
export function sanitize(html: string): string {
  return sanitizeToTags(html, SLIDE_TAGS);
}

export interface SlideViewOptions {
  slides: readonly Slide[];
  onBackdrop(): void;
}

export class SlideView {
  readonly element: HTMLElement;
  private readonly card: HTMLElement;
  private readonly counter: HTMLElement;
  private index = 0;

  constructor(private readonly o: SlideViewOptions) {
    this.element = el('div', 'lum-pr-slide-backdrop');
    this.card = el('article', 'lum-pr-slide');
    this.counter = el('div', 'lum-pr-counter', { 'aria-live': 'polite' });
    const prev = el('button', 'lum-pr-nav lum-pr-prev', { type: 'button', title: 'Previous card (←)', 'aria-label': 'Previous card' });
    prev.textContent = '←';
    const next = el('button', 'lum-pr-nav lum-pr-next', { type: 'button', title: 'Next card (→)', 'aria-label': 'Next card' });
    next.textContent = '→';
    prev.addEventListener('click', (e) => {
      e.stopPropagation();
      this.step(-1);
    });
    next.addEventListener('click', (e) => {
      e.stopPropagation();
      this.step(1);
    });
    this.card.addEventListener('click', (e) => e.stopPropagation());
    this.element.addEventListener('click', () => o.onBackdrop());
    this.element.append(prev, this.card, next, this.counter);
  }

  get currentIndex(): number {
    return this.index;
  }

  show(index: number): void {
    const count = this.o.slides.length;
    this.index = stepSlide(index, 0, count);
    const slide = this.o.slides[this.index];
    if (!slide) return;
    const body = el('div', 'lum-pr-slide-body');
    const html = sanitize(slide.textHtml);
    if (html.trim() !== '') {
      const text = el('div', 'lum-pr-slide-text');
      // Already reduced to plain formatting tags without attributes.
      text.innerHTML = html;
      body.append(text);
    }
    const drawing = drawingImg(slide.svg, 'lum-pr-slide-drawing');
    if (drawing) body.append(drawing);
    this.card.replaceChildren(textEl('h1', 'lum-pr-slide-title', slide.title.trim() || UNTITLED), body);
    this.counter.textContent = `${this.index + 1} / ${count}`;
  }

  step(step: number): void {
    this.show(stepSlide(this.index, step, this.o.slides.length));
  }
}
