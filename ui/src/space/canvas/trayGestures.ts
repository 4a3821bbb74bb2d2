// Gestures that start on the staging tray: a card carried onto a globe or a
// cube (alone, or with the rest of the tray's selection), and the marquee
// that selects tray cards.

import type { PointerEvent as ReactPointerEvent } from 'react';
import { onCardClick, onPlaceCardOnCube, onPlaceCardOnGlobe, onPlaceCardsOnCube, onPlaceCardsOnGlobe, type Dialogs } from '../state/ops';
import type { AppState, Id } from '../state/types';
import { trackPointer } from '../items/pointer';
import { intersects, rectFromPoints } from './geometry/rects';
import type { CanvasUi, Point } from './controller';

const TRAY_THRESHOLD = 6;
const TRAY_TOLERANCE = 8;

export function cardsDidNotFit(n: number, host: 'globe' | 'cube'): string {
  const noun = n === 1 ? 'card' : 'cards';
  return host === 'globe' ? `${n} ${noun} didn't fit — Globe is full (28).` : `${n} ${noun} didn't fit — Cube is full (6).`;
}
export const CUBE_FULL_TOAST = 'Cube is full — 6 of 6';

/** What the tray's gestures need from the canvas. */
export interface TrayHost {
  readonly ui: CanvasUi;
  state(): AppState;
  apply(op: (s: AppState) => AppState): void;
  dialogs(): Dialogs;
  /** Marks the canvas as dragging (motion held, text selection off). */
  dragging(on: boolean): void;
  highlight(els: (Element | null | undefined)[]): void;
  /** The globe or cube a card would be dropped on at this client point. */
  dropHostAt(x: number, y: number): { kind: 'globe' | 'cube'; id: Id; el: Element } | null;
}

export class TrayGestures {
  /** A card is being carried (Escape then belongs to that gesture). */
  running = false;

  constructor(private readonly host: TrayHost) {}

  pressCard = (cardId: Id, re: ReactPointerEvent): void => {
    const e = re.nativeEvent;
    if (e.button !== 0) return;
    re.stopPropagation();
    const sel = this.host.ui.traySelection();
    if (e.metaKey || e.ctrlKey || e.shiftKey) {
      this.host.ui.setTraySelection(sel.includes(cardId) ? sel.filter((c) => c !== cardId) : [...sel, cardId]);
      return;
    }
    const open = () => this.host.apply((s) => onCardClick(s, cardId));
    if (sel.includes(cardId)) {
      const ids = this.host.state().orphanCardIds.filter((c) => sel.includes(c));
      this.trackCardDrag(e, ids, true, open);
      return;
    }
    // An unselected card: carried once the pointer leaves the tray's band, a
    // marquee once it moves sideways inside it. A move that is neither yet
    // (straight down inside the tray) waits for the next one.
    let mode: 'undecided' | 'card' | 'marquee' = 'undecided';
    const press = { x: e.clientX, y: e.clientY };
    const decide = (ev: PointerEvent) => {
      const tray = this.host.ui.trayEl()?.getBoundingClientRect();
      const inside = !!tray && ev.clientY >= tray.top - TRAY_TOLERANCE && ev.clientY <= tray.bottom + TRAY_TOLERANCE;
      if (!inside) {
        mode = 'card';
        this.beginCardDrag([cardId], false, ev);
      } else if (Math.abs(ev.clientX - press.x) > TRAY_THRESHOLD) {
        mode = 'marquee';
      }
    };
    trackPointer(e, {
      threshold: TRAY_THRESHOLD,
      cancelOnEscape: true,
      onDragMove: (ev) => {
        if (mode === 'undecided') decide(ev);
        if (mode === 'card') this.moveCardDrag(ev);
        else if (mode === 'marquee') this.showMarquee(press, ev);
      },
      onDragEnd: (ev) => {
        if (mode === 'card') this.endCardDrag(ev, [cardId], false);
        else if (mode === 'marquee') this.endMarquee(press, ev);
      },
      onClick: open,
      onCancel: () => {
        if (mode === 'card') this.cancelCardDrag();
        else this.hideMarquee();
      },
    });
  };

  pressBackground = (re: ReactPointerEvent): void => {
    const e = re.nativeEvent;
    if (e.button !== 0) return;
    re.stopPropagation();
    const press = { x: e.clientX, y: e.clientY };
    trackPointer(e, {
      threshold: TRAY_THRESHOLD,
      onDragMove: (ev) => this.showMarquee(press, ev),
      onDragEnd: (ev) => this.endMarquee(press, ev),
      onClick: () => this.host.ui.setTraySelection([]),
      onCancel: () => this.hideMarquee(),
    });
  };

  private trackCardDrag(e: PointerEvent, ids: Id[], group: boolean, onClick: () => void): void {
    trackPointer(e, {
      threshold: TRAY_THRESHOLD,
      cancelOnEscape: true,
      onDragStart: (ev) => this.beginCardDrag(ids, group, ev),
      onDragMove: (ev) => this.moveCardDrag(ev),
      onDragEnd: (ev) => this.endCardDrag(ev, ids, group),
      onClick,
      onCancel: () => this.cancelCardDrag(),
    });
  }

  private showMarquee(press: Point, ev: PointerEvent): void {
    const m = this.host.ui.marqueeEl();
    if (!m) return;
    const r = rectFromPoints(press, { x: ev.clientX, y: ev.clientY });
    Object.assign(m.style, { display: 'block', left: `${r.left}px`, top: `${r.top}px`, width: `${r.right - r.left}px`, height: `${r.bottom - r.top}px` });
  }

  private hideMarquee(): void {
    const m = this.host.ui.marqueeEl();
    if (m) m.style.display = 'none';
  }

  private endMarquee(press: Point, ev: PointerEvent): void {
    this.hideMarquee();
    const r = rectFromPoints(press, { x: ev.clientX, y: ev.clientY });
    const cards = this.host.ui.trayEl()?.querySelectorAll<HTMLElement>('[data-tray-card]') ?? [];
    const picked: Id[] = [];
    for (const el of cards) {
      const b = el.getBoundingClientRect();
      if (intersects(r, { left: b.left, top: b.top, right: b.right, bottom: b.bottom })) picked.push(el.dataset.trayCard as Id);
    }
    this.host.ui.setTraySelection(picked);
  }

  private beginCardDrag(ids: Id[], group: boolean, ev: PointerEvent): void {
    this.running = true;
    this.host.dragging(true);
    this.host.ui.setCardDrag({ ids, group, x: ev.clientX, y: ev.clientY });
  }

  private moveCardDrag(ev: PointerEvent): void {
    const g = this.host.ui.ghostEl();
    if (g) g.style.transform = `translate(${ev.clientX}px, ${ev.clientY}px)`;
    const t = this.host.dropHostAt(ev.clientX, ev.clientY);
    this.host.highlight([t?.el]);
  }

  private cancelCardDrag(): void {
    this.running = false;
    this.host.dragging(false);
    this.host.highlight([]);
    this.host.ui.setCardDrag(null);
  }

  private endCardDrag(ev: PointerEvent, ids: Id[], group: boolean): void {
    this.cancelCardDrag();
    const target = this.host.dropHostAt(ev.clientX, ev.clientY);
    if (!target) return;
    const dialogs = this.host.dialogs();
    if (target.kind === 'globe') {
      if (!group) {
        this.host.apply((s) => onPlaceCardOnGlobe(s, ids[0], target.id, undefined, dialogs).state);
        return;
      }
      let leftover: Id[] = [];
      this.host.apply((s) => {
        const r = onPlaceCardsOnGlobe(s, ids, target.id);
        leftover = r.leftover;
        return r.state;
      });
      this.afterGroup(leftover, 'globe');
      return;
    }
    if (!group) {
      let placed = true;
      this.host.apply((s) => {
        const r = onPlaceCardOnCube(s, ids[0], target.id);
        placed = r.placed;
        return r.state;
      });
      if (!placed) {
        this.host.ui.shakeCube(target.id);
        this.host.ui.showToast(CUBE_FULL_TOAST);
      }
      return;
    }
    let leftover: Id[] = [];
    this.host.apply((s) => {
      const r = onPlaceCardsOnCube(s, ids, target.id);
      leftover = r.leftover;
      return r.state;
    });
    if (leftover.length > 0 && leftover.length === new Set(ids).size) this.host.ui.shakeCube(target.id);
    this.afterGroup(leftover, 'cube');
  }

  private afterGroup(leftover: Id[], host: 'globe' | 'cube'): void {
    if (leftover.length === 0) {
      this.host.ui.setTraySelection([]);
      return;
    }
    this.host.ui.showToast(cardsDidNotFit(leftover.length, host));
    this.host.ui.setTraySelection(leftover);
  }
}
