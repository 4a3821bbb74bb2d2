// Small line icons of the header, drawn in the current text colour.

const common = {
  width: 18,
  height: 18,
  viewBox: '0 0 24 24',
  fill: 'none',
  stroke: 'currentColor',
  strokeWidth: 2,
  strokeLinecap: 'round' as const,
  strokeLinejoin: 'round' as const,
  'aria-hidden': true,
};

export function PauseIcon() {
  return (
    <svg {...common}>
      <line x1="9" y1="5" x2="9" y2="19" />
      <line x1="15" y1="5" x2="15" y2="19" />
    </svg>
  );
}

export function PlayIcon() {
  return (
    <svg {...common}>
      <polygon points="7,5 19,12 7,19" />
    </svg>
  );
}

export function SearchIcon() {
  return (
    <svg {...common}>
      <circle cx="10.5" cy="10.5" r="6" />
      <line x1="15" y1="15" x2="20" y2="20" />
    </svg>
  );
}

export function UndoIcon() {
  return (
    <svg {...common}>
      <path d="M9 14 4 9l5-5" />
      <path d="M4 9h10.5a5.5 5.5 0 0 1 0 11H11" />
    </svg>
  );
}

export function RedoIcon() {
  return (
    <svg {...common}>
      <path d="m15 14 5-5-5-5" />
      <path d="M20 9H9.5a5.5 5.5 0 0 0 0 11H13" />
    </svg>
  );
}

/** The product mark: two overlapping red circles with a thin black bar. */
export function Logo({ size = 34 }: { size?: number }) {
  return (
    <svg width={size} height={Math.round(size * 0.625)} viewBox="0 0 64 40" aria-hidden="true" className="lum-logo">
      <circle cx="22" cy="20" r="16" fill="#D94040" fillOpacity="0.9" />
      <circle cx="42" cy="20" r="16" fill="#D94040" fillOpacity="0.9" />
      <rect x="31" y="2" width="2" height="36" fill="#000000" />
    </svg>
  );
}
