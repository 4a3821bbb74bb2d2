// A topic icon on the canvas: a rounded square with a photo or a built-in
// glyph, its label under it.

import { memo, type PointerEvent as ReactPointerEvent } from 'react';
import { themeNeutralColour, type ThemeMode } from '../state/colours';
import type { Icon } from '../state/types';
import { hexOr, numOr } from '../templates/fields';
import { Glyph } from './glyphs';
import { isSafePhotoUrl } from './photos';

export const ICON_DEFAULT_SIZE = 110;

/** The frame colour to draw: the stored hex by the theme-neutral rule; "none" means frameless in the text colour. */
export function iconFrameColour(icon: Icon, mode: ThemeMode): string | null {
  if (icon.frameColor === 'none') return null;
  return themeNeutralColour(hexOr(icon.frameColor, '#8A8A8A'), mode);
}

export function iconSize(icon: Icon): number {
  const s = numOr(icon.size, ICON_DEFAULT_SIZE);
  return s > 0 ? s : ICON_DEFAULT_SIZE;
}

/** The photo to show, only when it is a plain raster data URL. */
export function iconPhotoSrc(icon: Icon, photo: string | undefined): string | undefined {
  if (icon.source.kind !== 'photo') return undefined;
  const src = photo || icon.source.dataUrl;
  return isSafePhotoUrl(src) ? src : undefined;
}

export const IconBody = memo(function IconBody({
  icon,
  photo,
  mode,
  onPress,
}: {
  icon: Icon;
  photo?: string;
  mode: ThemeMode;
  onPress: (handle: 'body' | 'corner', e: ReactPointerEvent) => void;
}) {
  const size = iconSize(icon);
  const frameless = icon.noBorder === true || icon.frameColor === 'none';
  const frame = iconFrameColour(icon, mode) ?? 'var(--lum-text, #ECEEF2)';
  const src = iconPhotoSrc(icon, photo);
  return (
    <div
      className={`lum-icon${frameless ? ' is-frameless' : ''}`}
      data-body
      data-icon={icon.id}
      style={{ width: size, height: size, marginLeft: -size / 2, marginTop: -size / 2, color: frame, borderColor: frame }}
      title={icon.label || 'Topic icon'}
      onPointerDown={(e) => onPress('body', e)}
    >
      {src ? (
        <img className="lum-icon__photo" src={src} alt="" draggable={false} />
      ) : icon.source.kind === 'builtin' ? (
        <div className="lum-icon__glyph">
          <Glyph iconKey={icon.source.key} />
        </div>
      ) : null}
      {icon.label && <div className="lum-icon__label">{icon.label}</div>}
      <div className="lum-resize" title="Drag to resize" data-handle="corner" onPointerDown={(e) => onPress('corner', e)} />
    </div>
  );
});
