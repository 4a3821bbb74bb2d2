// A picture painted at a given size over white (transparent areas would turn
// black in a JPEG and read as holes in a PDF), encoded as a data URL.

export function paintOnWhite(img: CanvasImageSource, width: number, height: number, type: string, quality?: number): string {
  const canvas = document.createElement('canvas');
  canvas.width = width;
  canvas.height = height;
  const ctx = canvas.getContext('2d');
  if (!ctx) throw new Error('no 2D canvas');
  ctx.fillStyle = '#FFFFFF';
  ctx.fillRect(0, 0, width, height);
  ctx.drawImage(img, 0, 0, width, height);
  return canvas.toDataURL(type, quality);
}
