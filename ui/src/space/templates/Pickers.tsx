// The Elements picker and the Line picker.

import { useEffect, type ReactNode } from 'react';
import { createTemplate } from '../state/ops';
import type { AppState, LineVariant, TemplateKind } from '../state/types';

interface PickerProps {
  onApply(op: (s: AppState) => AppState): void;
  onClose(): void;
}

export const ELEMENTS: readonly { label: string; sub: string; kind: TemplateKind; art: ReactNode }[] = [
  { label: 'Calendar', sub: 'Month · Mon–Sun', kind: 'calendar-grid', art: <GridArt cols={7} rows={5} /> },
  { label: 'Week Row', sub: '7 × 1 · Mon–Sun', kind: 'week-strip', art: <GridArt cols={7} rows={1} /> },
  { label: 'Day × Day', sub: 'Week × hours · Today slider', kind: 'day-x-day', art: <GridArt cols={7} rows={4} /> },
  {
    label: 'Today',
    sub: 'Hour ruler · live now',
    kind: 'day-strip',
    art: (
      <>
        <line x1={24} y1={6} x2={24} y2={42} />
        {[8, 16, 24, 32, 40].map((y) => (
          <line key={y} x1={20} y1={y} x2={32} y2={y} />
        ))}
        <line x1={16} y1={22} x2={48} y2={22} className="is-accent" />
      </>
    ),
  },
  { label: 'Orbit', sub: 'Draw a path · planets ride it', kind: 'orbit', art: <ellipse cx={32} cy={24} rx={26} ry={14} strokeDasharray="3 3" /> },
  {
    label: 'X·Y Graph',
    sub: 'Adjustable axes',
    kind: 'xy-graph',
    art: (
      <>
        <line x1={8} y1={24} x2={56} y2={24} />
        <line x1={32} y1={4} x2={32} y2={44} />
      </>
    ),
  },
  {
    label: 'Music',
    sub: 'Treble · Bass staff',
    kind: 'music-staff',
    art: [10, 15, 20, 28, 33, 38].map((y) => <line key={y} x1={8} y1={y} x2={56} y2={y} />),
  },
  {
    label: 'To-Do List',
    sub: 'Check · reorder · grows',
    kind: 'todo',
    art: [10, 22, 34].map((y) => (
      <g key={y}>
        <rect x={10} y={y - 4} width={8} height={8} />
        <line x1={24} y1={y} x2={54} y2={y} />
      </g>
    )),
  },
  { label: 'Pop!', sub: 'Vibrant circle · make it loud', kind: 'pop', art: <circle cx={32} cy={24} r={18} className="is-pop" /> },
  {
    label: 'Timer',
    sub: 'Countdown · up to 10 hours',
    kind: 'timer',
    art: (
      <>
        <circle cx={32} cy={24} r={18} />
        <line x1={32} y1={24} x2={32} y2={12} />
        <line x1={32} y1={24} x2={40} y2={28} />
      </>
    ),
  },
];

function GridArt({ cols, rows }: { cols: number; rows: number }) {
  const w = 48;
  const h = rows === 1 ? 10 : 36;
  const x0 = 8;
  const y0 = (48 - h) / 2;
  return (
    <>
      <rect x={x0} y={y0} width={w} height={h} />
      {Array.from({ length: cols - 1 }, (_, i) => (
        <line key={`c${i}`} x1={x0 + ((i + 1) * w) / cols} y1={y0} x2={x0 + ((i + 1) * w) / cols} y2={y0 + h} />
      ))}
      {Array.from({ length: rows - 1 }, (_, i) => (
        <line key={`r${i}`} x1={x0} y1={y0 + ((i + 1) * h) / rows} x2={x0 + w} y2={y0 + ((i + 1) * h) / rows} />
      ))}
    </>
  );
}

function useEscape(onClose: () => void) {
  useEffect(() => {
    const key = (e: KeyboardEvent) => {
      if (e.key === 'Escape') {
        e.stopPropagation();
        onClose();
      }
    };
    window.addEventListener('keydown', key, true);
    return () => window.removeEventListener('keydown', key, true);
  }, [onClose]);
}

function Backdrop({ title, children, onClose }: { title: string; children: ReactNode; onClose(): void }) {
  useEscape(onClose);
  return (
    <div className="lum-modal-backdrop lum-element-picker-backdrop" onPointerDown={(e) => e.target === e.currentTarget && onClose()}>
      <div className="lum-element-picker" role="dialog" aria-modal="true" aria-label={title}>
        <h2 className="lum-element-picker__title">{title}</h2>
        {children}
      </div>
    </div>
  );
}

export function ElementsPicker({ onApply, onClose }: PickerProps) {
  return (
    <Backdrop title="Elements" onClose={onClose}>
      <p className="lum-element-picker__hint">Add an element to the gallery, then fill it with icons & signs.</p>
      <div className="lum-element-picker__grid">
        {ELEMENTS.map((el) => (
          <button
            key={el.kind}
            type="button"
            className="lum-element-picker__card"
            data-element={el.kind}
            onClick={() => {
              onApply((s) => createTemplate(s, el.kind).state);
              onClose();
            }}
          >
            <svg viewBox="0 0 64 48" className="lum-element-picker__art" aria-hidden>
              {el.art}
            </svg>
            <span className="lum-element-picker__label">{el.label}</span>
            <span className="lum-element-picker__sub">{el.sub}</span>
          </button>
        ))}
      </div>
    </Backdrop>
  );
}

export const LINE_CHOICES: readonly { label: string; variant: LineVariant }[] = [
  { label: 'Plain', variant: 'plain' },
  { label: 'Arrow right', variant: 'right' },
  { label: 'Arrow left', variant: 'left' },
  { label: 'Arrow both', variant: 'both' },
];

export function LinePicker({ onApply, onClose }: PickerProps) {
  return (
    <Backdrop title="Line" onClose={onClose}>
      <div className="lum-element-picker__grid lum-element-picker__grid--lines">
        {LINE_CHOICES.map((c) => (
          <button
            key={c.variant}
            type="button"
            className="lum-element-picker__card"
            data-line-variant={c.variant}
            onClick={() => {
              onApply((s) => createTemplate(s, 'line', c.variant).state);
              onClose();
            }}
          >
            <svg viewBox="0 0 64 48" className="lum-element-picker__art" aria-hidden>
              <line x1={8} y1={24} x2={56} y2={24} />
              {(c.variant === 'left' || c.variant === 'both') && <polyline points="16,19 8,24 16,29" />}
              {(c.variant === 'right' || c.variant === 'both') && <polyline points="48,19 56,24 48,29" />}
            </svg>
            <span className="lum-element-picker__label">{c.label}</span>
          </button>
        ))}
      </div>
    </Backdrop>
  );
}
