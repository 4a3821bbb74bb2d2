// The floating Create palette: a circle of six buttons around a grip that
// drags it. It stays inside the window and clear of the header.

import { useEffect, useRef, useState, type PointerEvent as ReactPointerEvent } from 'react';
import { buttonOffset, clampPalette, initialPalettePosition, PALETTE_SIZE, type Point } from './paletteGeometry';
import type { MenuCommand } from '../header/menus';

export type PaletteChoice = 'globe' | 'cube' | 'card' | 'icon' | 'text' | 'element';

const BUTTONS: readonly { choice: PaletteChoice; label: string }[] = [
  { choice: 'globe', label: 'Globe' },
  { choice: 'cube', label: 'Cube' },
  { choice: 'card', label: 'Card' },
  { choice: 'icon', label: 'Icon' },
  { choice: 'text', label: 'Text' },
  { choice: 'element', label: 'Element' },
];

/** The palette's choices whose command is not in this build. */
export function paletteMissing(missing: ReadonlySet<MenuCommand>): Set<PaletteChoice> {
  const out = new Set<PaletteChoice>();
  if (missing.has('newIcon')) out.add('icon');
  if (missing.has('elements')) out.add('element');
  return out;
}

export interface CreatePaletteProps {
  /** Shown greyed, saying they are not there yet, so the ring keeps its places. */
  missing?: ReadonlySet<PaletteChoice>;
  onChoose(choice: PaletteChoice): void;
  onClose(): void;
}

const viewport = (): { w: number; h: number } => ({ w: window.innerWidth, h: window.innerHeight });

export function CreatePalette({ missing, onChoose, onClose }: CreatePaletteProps) {
  const [pos, setPos] = useState<Point>(() => {
    const { w, h } = viewport();
    return clampPalette(initialPalettePosition(w, h), w, h);
  });
  const drag = useRef<{ pointer: number; dx: number; dy: number } | null>(null);

  useEffect(() => {
    const onResize = (): void => {
      const { w, h } = viewport();
      setPos((p) => clampPalette(p, w, h));
    };
    window.addEventListener('resize', onResize);
    return () => window.removeEventListener('resize', onResize);
  }, []);

  const onGripDown = (e: ReactPointerEvent<HTMLButtonElement>): void => {
    if (e.button !== 0) return;
    e.currentTarget.setPointerCapture(e.pointerId);
    drag.current = { pointer: e.pointerId, dx: e.clientX - pos.x, dy: e.clientY - pos.y };
  };
  const onGripMove = (e: ReactPointerEvent<HTMLButtonElement>): void => {
    const d = drag.current;
    if (!d || d.pointer !== e.pointerId) return;
    const { w, h } = viewport();
    setPos(clampPalette({ x: e.clientX - d.dx, y: e.clientY - d.dy }, w, h));
  };
  const onGripUp = (e: ReactPointerEvent<HTMLButtonElement>): void => {
    if (drag.current?.pointer === e.pointerId) drag.current = null;
  };

  const centre = PALETTE_SIZE / 2;
  return (
    <div className="lum-palette" role="toolbar" aria-label="Create palette" style={{ left: pos.x, top: pos.y }}>
      <button
        type="button"
        className="lum-palette-grip"
        title="Drag to move"
        aria-label="Drag to move"
        onPointerDown={onGripDown}
        onPointerMove={onGripMove}
        onPointerUp={onGripUp}
        onPointerCancel={onGripUp}
      >
        +
      </button>
      {BUTTONS.map((b, i) => {
        const o = buttonOffset(i);
        const absent = missing?.has(b.choice) ?? false;
        return (
          <button
            type="button"
            key={b.choice}
            className="lum-palette-button"
            style={{ left: centre + o.x, top: centre + o.y }}
            disabled={absent}
            title={absent ? `${b.label}: not in this version yet` : undefined}
            onClick={() => onChoose(b.choice)}
          >
            {b.label}
          </button>
        );
      })}
      <button type="button" className="lum-palette-close" title="Close (Esc)" aria-label="Close (Esc)" onClick={onClose}>
        ✕
      </button>
    </div>
  );
}
