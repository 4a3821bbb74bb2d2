// The colours a globe is drawn in: its own, an icon's frame colour while it
// is attached and still default, the alert colours while a card is due, and
// finally the theme-neutral rule.

import {
  ALERT_COLOUR,
  DEFAULT_RING_COLOR,
  DEFAULT_WIREFRAME_CANVAS,
  HIGHLIGHT_COLOUR,
  themeNeutralColour,
  type ThemeMode,
} from '../state/colours';
import type { Globe, Icon, Id } from '../state/types';

export type AlertState = 'alert' | 'highlight' | null;

export interface GlobeColours {
  ring: string;
  wireframe: string;
}

const same = (a: string, b: string) => a.toLowerCase() === b.toLowerCase();

export function galleryColours(globe: Globe, icon: Icon | undefined, alert: AlertState, mode: ThemeMode): GlobeColours {
  let ring = globe.ringColor || DEFAULT_RING_COLOR;
  let wireframe = globe.wireframeColor || DEFAULT_WIREFRAME_CANVAS;
  const frame = icon && icon.frameColor !== 'none' ? icon.frameColor : null;
  if (frame) {
    if (same(ring, DEFAULT_RING_COLOR)) ring = frame;
    if (same(wireframe, DEFAULT_WIREFRAME_CANVAS)) wireframe = frame;
  }
  if (alert === 'alert') ring = wireframe = ALERT_COLOUR;
  else if (alert === 'highlight') ring = wireframe = HIGHLIGHT_COLOUR;
  return { ring: themeNeutralColour(ring, mode), wireframe: themeNeutralColour(wireframe, mode) };
}

export interface DueCards {
  alertCardIds: ReadonlySet<Id>;
  highlightCardIds: ReadonlySet<Id>;
}

/** "alert" when any card has a due alert, else "highlight" when any has a due highlight. */
export function hostAlertState(cardIds: readonly Id[], due: DueCards | undefined): AlertState {
  if (!due) return null;
  if (cardIds.some((id) => due.alertCardIds.has(id))) return 'alert';
  if (cardIds.some((id) => due.highlightCardIds.has(id))) return 'highlight';
  return null;
}
