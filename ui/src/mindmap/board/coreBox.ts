// The core box in text mode: the label, its outline buttons and the corner
// grip that resizes it symmetrically about its centre.

import { el } from './dom';
import type { BoardNode } from './tree';

const LINGER_MS = 280;

export interface CoreBoxActions {
  onEdit(): void;
  onOutline(noBorder: boolean): void;
  onResize(width: number, height: number): void;
}

/** The size while dragging the grip: twice the pointer's distance from the centre, never below the minimum. */
export function resizedCore(pointer: { x: number; y: number }, centre: { x: number; y: number }): { w: number; h: number } {
  return { w: Math.max(120, 2 * Math.abs(pointer.x - centre.x)), h: Math.max(54, 2 * Math.abs(pointer.y - centre.y)) };
}

export function coreBox(node: BoardNode, a: CoreBoxActions): HTMLElement {
  const box = el('div', { className: 'mm-core', text: node.label });
  if (node.coreNoBorder) box.classList.add('mm-core-bare');
  if (node.coreW) box.style.width = `${node.coreW}px`;
  if (node.coreH) box.style.height = `${node.coreH}px`;
  box.addEventListener('click', (e) => {
    e.stopPropagation();
    a.onEdit();
  });
  const outline = (noBorder: boolean) => (e: MouseEvent) => {
    e.stopPropagation();
    a.onOutline(noBorder);
  };
  const tools = el('div', { className: 'mm-core-tools' }, [
    el('button', { className: 'mm-round', text: '+', title: 'Show box outline', attrs: { type: 'button' }, on: { click: outline(false) } }),
    el('button', { className: 'mm-round', text: '−', title: 'Hide box outline', attrs: { type: 'button' }, on: { click: outline(true) } }),
  ]);
  tools.children[node.coreNoBorder ? 1 : 0].classList.add('mm-dim');
  const grip = el('div', { className: 'mm-grip', title: 'Drag to resize' });
  grip.addEventListener('pointerdown', (e) => {
    e.stopPropagation();
    e.preventDefault();
    const r = box.getBoundingClientRect();
    const centre = { x: r.left + r.width / 2, y: r.top + r.height / 2 };
    let size = { w: r.width, h: r.height };
    const move = (m: PointerEvent) => {
      size = resizedCore({ x: m.clientX, y: m.clientY }, centre);
      box.style.width = `${size.w}px`;
      box.style.height = `${size.h}px`;
    };
    const up = () => {
      window.removeEventListener('pointermove', move);
      window.removeEventListener('pointerup', up);
      a.onResize(Math.round(size.w), Math.round(size.h));
    };
    window.addEventListener('pointermove', move);
    window.addEventListener('pointerup', up);
  });
  const wrap = el('div', { className: 'mm-core-wrap' }, [tools, box, grip]);
  let hideTimer = 0;
  wrap.addEventListener('pointerenter', () => {
    window.clearTimeout(hideTimer);
    wrap.classList.add('mm-hover');
  });
  // The buttons stay reachable for a moment after the pointer leaves.
  wrap.addEventListener('pointerleave', () => {
    hideTimer = window.setTimeout(() => wrap.classList.remove('mm-hover'), LINGER_MS);
  });
  return wrap;
}
