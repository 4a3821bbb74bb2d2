// Where a picture is cut from the window: a rectangle of the picture's shape
// around the part of the view a step talks about.

export interface Box {
  x: number;
  y: number;
  width: number;
  height: number;
}

/**
 * The smallest rectangle of the given aspect that holds `focus` grown by
 * `margin`, at least `minWidth` wide, centred on it and kept inside the window.
 */
export function frameAround(focus: Box, window: { width: number; height: number }, aspect: number, minWidth: number, margin = 24): Box {
  let width = Math.max(minWidth, focus.width + 2 * margin, (focus.height + 2 * margin) * aspect);
  width = Math.min(width, window.width, window.height * aspect);
  const height = width / aspect;
  const cx = focus.x + focus.width / 2;
  const cy = focus.y + focus.height / 2;
  const x = Math.min(Math.max(0, cx - width / 2), window.width - width);
  const y = Math.min(Math.max(0, cy - height / 2), window.height - height);
  return { x: Math.round(x), y: Math.round(y), width: Math.round(width), height: Math.round(height) };
}
