// Deleting, copying and pasting the canvas selection. The clipboard is an
// in-memory record beside the app state; icon photos travel with it as data.

import { makeId } from '../ids';
import type { AppState, Icon, Id, Sign, Template } from '../types';
import { clamp, cubesOf, deepCopy, type IconPhotos, type Warn } from './common';
import { deleteCube } from './cubes';
import { deleteIcon, iconPhotoData, storeIconPhoto } from './icons';
import { EMPTY_SELECTION, type Selection, SNOW_GLOBE_ID } from './selection';
import { onTemplateDelete } from './templates';

export interface ClipboardIcon {
  icon: Icon;
  /** The photo's data URL when the icon shows a photo. */
  photo?: string;
}

export interface Clipboard {
  signs: Sign[];
  icons: ClipboardIcon[];
  templates: Template[];
  /** How often this clipboard was pasted; each paste lands a step further off. */
  pasteCount: number;
}

const PASTE_STEP = 0.025;

function selected<T extends { id: Id }>(list: readonly T[], selection: Selection): T[] {
  const ids = new Set(selection);
  return list.filter((item) => ids.has(item.id));
}

/**
 * Deletes the selected signs, icons, templates and cubes (their cards go to
 * the staging tray). Icon photos stay for undo until the orphan sweep. Selected globes stay. The selection
 * is cleared only when something was deleted.
 */
export function deleteSelection(
  state: AppState,
  selection: Selection,
  _photos: IconPhotos,
): { state: AppState; selection: Selection; hideSnowGlobe: boolean } {
  const hideSnowGlobe = selection.includes(SNOW_GLOBE_ID);
  const signs = selected(state.signs, selection);
  const icons = selected(state.icons, selection);
  const templates = selected(state.templates, selection);
  const cubes = selected(cubesOf(state), selection);
  if (signs.length + icons.length + templates.length + cubes.length === 0) return { state, selection, hideSnowGlobe };
  let next = state;
  if (signs.length > 0) {
    const gone = new Set(signs.map((s) => s.id));
    next = { ...next, signs: next.signs.filter((s) => !gone.has(s.id)) };
  }
  for (const icon of icons) next = deleteIcon(next, icon.id);
  for (const template of templates) next = onTemplateDelete(next, template.id);
  for (const cube of cubes) next = deleteCube(next, cube.id, false);
  return { state: next, selection: EMPTY_SELECTION, hideSnowGlobe };
}

/** Copies the selected signs, icons and templates; null when none of them is selected. */
export function copySelection(state: AppState, selection: Selection, photos: IconPhotos): Clipboard | null {
  const signs = selected(state.signs, selection);
  const icons = selected(state.icons, selection);
  const templates = selected(state.templates, selection);
  if (signs.length + icons.length + templates.length === 0) return null;
  return {
    signs: deepCopy(signs),
    icons: icons.map((icon) => {
      const photo = iconPhotoData(icon, photos);
      return photo === undefined ? { icon: deepCopy(icon) } : { icon: deepCopy(icon), photo };
    }),
    templates: deepCopy(templates),
    pasteCount: 0,
  };
}

/**
 * Adds copies of the clipboard's items with new ids, each paste a step
 * further off the originals. The copies become the selection.
 */
export function pasteSelection(
  state: AppState,
  clipboard: Clipboard,
  photos: IconPhotos,
  warn?: Warn,
): { state: AppState; selection: Selection; clipboard: Clipboard } {
  const pasteCount = clipboard.pasteCount + 1;
  const offset = PASTE_STEP * pasteCount;
  const shift = <T extends { x: number; y: number }>(item: T, xr: readonly [number, number], yr: readonly [number, number]): T => ({
    ...item,
    x: clamp(item.x + offset, xr[0], xr[1]),
    y: clamp(item.y + offset, yr[0], yr[1]),
  });
  const itemRange = [0.02, 0.96] as const;

  const signs = clipboard.signs.map((s) => shift({ ...deepCopy(s), id: makeId('s') }, itemRange, itemRange));
  const icons = clipboard.icons.map(({ icon, photo }) => {
    const id = makeId('i');
    const copy = shift({ ...deepCopy(icon), id }, itemRange, itemRange);
    return photo === undefined ? copy : { ...copy, source: storeIconPhoto(id, { kind: 'photo', dataUrl: photo }, photos, warn) };
  });
  const templates = clipboard.templates.map((t) => {
    const copy = shift({ ...deepCopy(t), id: makeId('tpl') }, [0.04, 0.96], [0.08, 0.94]);
    // Every item id stays unique within the universe, list items included.
    return copy.todoItems ? { ...copy, todoItems: copy.todoItems.map((item) => ({ ...item, id: makeId('td') })) } : copy;
  });

  let next = state;
  if (signs.length > 0) next = { ...next, signs: [...next.signs, ...signs] };
  if (icons.length > 0) next = { ...next, icons: [...next.icons, ...icons] };
  if (templates.length > 0) next = { ...next, templates: [...next.templates, ...templates] };
  return {
    state: next,
    selection: [...signs, ...icons, ...templates].map((item) => item.id),
    clipboard: { ...clipboard, pasteCount },
  };
}
