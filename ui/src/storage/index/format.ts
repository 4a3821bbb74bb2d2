// Small rules of the Index's texts and placement.

const MB = 1_048_576;

/** Storage use in MB: one decimal below 100, whole numbers above. */
export function formatMb(bytes: number): string {
  const mb = bytes / MB;
  const shown = Number(mb.toFixed(1)) < 100 ? mb.toFixed(1) : String(Math.round(mb));
  return `${shown} MB`;
}

/** Numeric month/day/two-digit year in the user's locale. */
export function formatCardDate(ms: number, locale?: string): string {
  return new Date(ms).toLocaleDateString(locale, { month: 'numeric', day: 'numeric', year: '2-digit' });
}

export const PREVIEW_TEXT_MAX = 160;

export function previewText(plain: string): string {
  return plain.length > PREVIEW_TEXT_MAX ? `${plain.slice(0, PREVIEW_TEXT_MAX)}…` : plain;
}

/** The preview's top: 40 px above the row, kept between 64 px and the window height minus 260. */
export function previewTop(rowTop: number, windowHeight: number): number {
  return Math.max(64, Math.min(rowTop - 40, windowHeight - 260));
}

/** A context menu at the pointer, kept 170 × 60 px inside the window. */
export function menuPosition(x: number, y: number, width: number, height: number): { left: number; top: number } {
  return { left: Math.max(0, Math.min(x, width - 170)), top: Math.max(0, Math.min(y, height - 60)) };
}
