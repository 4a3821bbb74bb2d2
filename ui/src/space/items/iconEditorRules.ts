// The icon editor's starting values and what it hands back.

import { iconPhotoData, type IconEditorValues } from '../state/ops';
import type { IconPhotos } from '../state/ops';
import type { Icon, IconSource } from '../state/types';
import { hexOr } from '../templates/fields';
import { isSafePhotoUrl } from './photos';

export const DEFAULT_ICON_COLOUR = '#8A8A8A';
export const LABEL_MAX = 40;

export interface IconDraft {
  source: IconSource;
  label: string;
  colour: string;
  noBorder: boolean;
}

export const NEW_ICON_DRAFT: IconDraft = { source: { kind: 'builtin', key: 'solar' }, label: '', colour: DEFAULT_ICON_COLOUR, noBorder: true };

export function draftOf(icon: Icon, photos: IconPhotos): IconDraft {
  let source: IconSource = icon.source;
  if (source.kind === 'photo') {
    const data = iconPhotoData(icon, photos);
    source = { kind: 'photo', dataUrl: isSafePhotoUrl(data) ? data : '' };
  }
  const none = icon.frameColor === 'none';
  return {
    source,
    label: typeof icon.label === 'string' ? icon.label.slice(0, LABEL_MAX) : '',
    colour: none ? DEFAULT_ICON_COLOUR : hexOr(icon.frameColor, DEFAULT_ICON_COLOUR).toUpperCase(),
    noBorder: icon.noBorder === true || none,
  };
}

export function valuesOf(d: IconDraft): IconEditorValues {
  const label = d.label.trim().slice(0, LABEL_MAX);
  const values: IconEditorValues = { source: d.source, frameColor: d.colour, noBorder: d.noBorder };
  if (label !== '') values.label = label;
  return values;
}

/** Choosing a photo gives an unnamed icon the label "Custom". */
export function withPhoto(d: IconDraft, dataUrl: string): IconDraft {
  return { ...d, source: { kind: 'photo', dataUrl }, label: d.label.trim() === '' ? 'Custom' : d.label };
}
