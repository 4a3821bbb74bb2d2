// Line icons of the card chrome, drawn inline so no glyph depends on a font.

const base = {
  width: 16,
  height: 16,
  viewBox: '0 0 24 24',
  fill: 'none',
  stroke: 'currentColor',
  strokeWidth: 2,
  strokeLinecap: 'round' as const,
  strokeLinejoin: 'round' as const,
  'aria-hidden': true,
};

export const CloseIcon = () => (
  <svg {...base}>
    <path d="M6 6l12 12M18 6L6 18" />
  </svg>
);

export const NewWindowIcon = () => (
  <svg {...base}>
    <rect x="3" y="7" width="13" height="13" rx="2" />
    <path d="M9 3h10a2 2 0 0 1 2 2v10" />
  </svg>
);

export const FlipIcon = () => (
  <svg {...base}>
    <path d="M4 8h14l-3-3M20 16H6l3 3" />
  </svg>
);

export const TrashIcon = () => (
  <svg {...base} width={15} height={15}>
    <path d="M4 7h16M10 11v6M14 11v6M6 7l1 13h10l1-13M9 7V4h6v3" />
  </svg>
);

export const LinkIcon = () => (
  <svg {...base} width={14} height={14}>
    <path d="M10 14a4 4 0 0 0 5.7 0l3-3a4 4 0 0 0-5.7-5.7l-1 1" />
    <path d="M14 10a4 4 0 0 0-5.7 0l-3 3a4 4 0 0 0 5.7 5.7l1-1" />
  </svg>
);
