// The theme: "space" or "paper", kept per universe in `lum-view-mode` and set
// as the root element's mode attribute, which selects the colour variables
// of styles/theme.css. Canvas and chrome read only those variables.

import { kvGet, kvSet } from '../../storage/facilities/kv';
import { KEY_VIEW_MODE, readViewMode, type ViewMode } from '../../storage/keys';
import { MODE_ATTRIBUTE } from '../../storage/boot/windowKind';

/** The colour variables every view styles itself with. */
export const THEME_VARS = {
  canvas: '--lum-canvas',
  surface: '--lum-surface',
  raised: '--lum-raised',
  hover: '--lum-hover',
  text: '--lum-text',
  muted: '--lum-muted',
  dim: '--lum-dim',
  accent: '--lum-accent',
  warm: '--lum-warm',
  success: '--lum-success',
  danger: '--lum-danger',
  sign: '--lum-sign',
} as const;

export function readStoredViewMode(): ViewMode {
  return readViewMode(kvGet(KEY_VIEW_MODE));
}

/** Switches the theme at once and remembers it for this universe. */
export function applyViewMode(mode: ViewMode, doc: Document = document): void {
  doc.documentElement.setAttribute(MODE_ATTRIBUTE, mode);
  try {
    kvSet(KEY_VIEW_MODE, mode);
  } catch {
    /* the theme still changes; it just is not remembered */
  }
}
