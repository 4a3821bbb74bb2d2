// Line icons of the card chrome, drawn from inline pictures so no glyph
// depends on a font.

import './icons.css';

const icon = (name: string) =>
  function Icon() {
    return <span className={`lum-icon lum-icon-${name}`} aria-hidden="true" />;
  };

export const CloseIcon = icon('close');
export const NewWindowIcon = icon('new-window');
export const FlipIcon = icon('flip');
export const TrashIcon = icon('trash');
export const LinkIcon = icon('link');
