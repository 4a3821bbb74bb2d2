// The space port's station, drawn in a 240-unit square before the 45° turn:
// a ribbed central cylinder, two solar panels and four docking collars at
// the slot reaches (top 95, bottom 94, left and right 75).

import { memo } from 'react';

const PANEL_ROWS = [0, 1, 2, 3];
const PANEL_COLS = [0, 1, 2];

function Panel({ x }: { x: number }) {
  return (
    <g>
      <rect x={x} y={98} width={44} height={44} rx={2} className="lum-port-art__panel" />
      {PANEL_ROWS.slice(1).map((r) => (
        <line key={`r${r}`} x1={x} y1={98 + r * 11} x2={x + 44} y2={98 + r * 11} className="lum-port-art__grid" />
      ))}
      {PANEL_COLS.slice(1).map((c) => (
        <line key={`c${c}`} x1={x + c * 14.67} y1={98} x2={x + c * 14.67} y2={142} className="lum-port-art__grid" />
      ))}
    </g>
  );
}

function Collar({ cx, cy }: { cx: number; cy: number }) {
  return (
    <g>
      <circle cx={cx} cy={cy} r={9} className="lum-port-art__collar" />
      <circle cx={cx} cy={cy} r={4} className="lum-port-art__collar-core" />
    </g>
  );
}

export const PortArt = memo(function PortArt() {
  return (
    <svg className="lum-port-art" viewBox="0 0 240 240" width={240} height={240} aria-hidden>
      {/* adapters: central trunk to the top and bottom collars, arms to the side collars */}
      <rect x={114} y={32} width={12} height={176} className="lum-port-art__adapter" />
      <rect x={52} y={115} width={136} height={10} className="lum-port-art__adapter" />
      <Panel x={6} />
      <Panel x={190} />
      {/* the cylinder with its ribs and a highlight */}
      <rect x={96} y={64} width={48} height={112} rx={20} className="lum-port-art__hull" />
      {[84, 102, 120, 138, 156].map((y) => (
        <line key={y} x1={98} y1={y} x2={142} y2={y} className="lum-port-art__rib" />
      ))}
      <rect x={104} y={72} width={6} height={96} rx={3} className="lum-port-art__shine" />
      <Collar cx={120} cy={25} />
      <Collar cx={120} cy={214} />
      <Collar cx={45} cy={120} />
      <Collar cx={195} cy={120} />
    </svg>
  );
});
