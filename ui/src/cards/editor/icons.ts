// Line icons of the card chrome. A button shows its icon as its own
// background, so no glyph depends on a font and no extra element is built.

import './icons.css';

export type CardIcon = 'close' | 'close-light' | 'new-window' | 'flip' | 'trash' | 'link';

/** The classes that draw `icon` on a button (joined after the button's own). */
export const iconClass = (icon: CardIcon): string => `lum-card-ico lum-card-ico-${icon}`;
