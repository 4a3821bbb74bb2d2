// The Today box of "day-x-day": an hour ruler with NOW, dragged through the
// week; its right edge sets its width.

import { useEffect, useRef, useState, type PointerEvent as ReactPointerEvent } from 'react';
import { hourFraction, hourLabel, nowFraction } from '../dayStrip';

const HOURS = Array.from({ length: 17 }, (_, i) => 6 + i);
const pct = (f: number) => `${(f * 100).toFixed(3)}%`;

/** Follows one pointer drag in stage units (the canvas may be scaled). */
export function useStageDrag(onMove: (dx: number, start: number) => void) {
  const drag = useRef<{ x: number; scale: number; start: number } | null>(null);
  return (start: number) => ({
    onPointerDown(e: ReactPointerEvent<HTMLElement>) {
      e.stopPropagation();
      const el = e.currentTarget;
      const scale = el.offsetWidth > 0 ? el.getBoundingClientRect().width / el.offsetWidth : 1;
      drag.current = { x: e.clientX, scale: scale > 0 ? scale : 1, start };
      el.setPointerCapture?.(e.pointerId);
    },
    onPointerMove(e: ReactPointerEvent<HTMLElement>) {
      const d = drag.current;
      if (d) onMove((e.clientX - d.x) / d.scale, d.start);
    },
    onPointerUp() {
      drag.current = null;
    },
    onPointerCancel() {
      drag.current = null;
    },
  });
}

export function TodayBox({ width, slider, onSlider, onWidth }: { width: number; slider: number; onSlider: ReturnType<ReturnType<typeof useStageDrag>>; onWidth: ReturnType<ReturnType<typeof useStageDrag>>; }) {
  const [now, setNow] = useState(() => new Date());
  useEffect(() => {
    const id = window.setInterval(() => setNow(new Date()), 30_000);
    return () => window.clearInterval(id);
  }, []);
  const line = nowFraction(now);
  return (
    <div className="lum-dxd__today" style={{ width }} data-today-box data-slider={slider} title="Drag anywhere on the Today box to move it through the week" {...onSlider}>
      <div className="lum-dxd__handle" title="Drag left ↔ right to move Today through the week">
        ⟵ TODAY ⟶
      </div>
      <div className="lum-dxd__ruler">
        {HOURS.map((h) => {
          const l = hourLabel(h);
          return (
            <div key={h} className="lum-dxd__hour" style={{ top: pct(hourFraction(h)) }}>
              <b>{l.hour}</b>
              {l.half}
            </div>
          );
        })}
        {line !== null && (
          <div className="lum-daystrip__now" data-now style={{ top: pct(line), left: 4 }}>
            NOW
          </div>
        )}
      </div>
      <div className="lum-dxd__grip" title="Drag to set the Today width" data-today-grip {...onWidth} />
    </div>
  );
}
