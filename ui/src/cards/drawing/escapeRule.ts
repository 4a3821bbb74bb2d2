// Whether Escape closes the drawing editor or belongs to the whiteboard.

import type { BoardAppState } from '../whiteboard/types';

export function escapeClosesEditor(app: BoardAppState | null): boolean {
  if (!app) return true;
  const selected = app.selectedElementIds ? Object.values(app.selectedElementIds).some(Boolean) : false;
  return !(app.editingTextElement || app.newElement || selected || app.openDialog || app.openMenu || app.openPopup || app.contextMenu);
}
