// One document serves three kinds of window; its query tells them apart.

import { kvGet } from '../facilities/kv';
import { KEY_VIEW_MODE, readViewMode, type ViewMode } from '../keys';

export type WindowKind = 'main' | 'draft' | 'mindmap';

export function windowKindOf(search: string): WindowKind {
  const q = new URLSearchParams(search);
  if (q.has('draft')) return 'draft';
  if (q.has('mindmap')) return 'mindmap';
  return 'main';
}

/** The document attribute that carries the view mode ("space" or "paper") for styling. */
export const MODE_ATTRIBUTE = 'data-mode';

export function applyViewModeAttribute(doc: Document = document): ViewMode {
  const mode = readViewMode(kvGet(KEY_VIEW_MODE));
  doc.documentElement.setAttribute(MODE_ATTRIBUTE, mode);
  return mode;
}
