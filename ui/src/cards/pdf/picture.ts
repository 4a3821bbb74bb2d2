// A card's drawing as a PNG for the PDF: the scene exported on white (or the
// stored snapshot), drawn through an <img> on a canvas at most 1600 wide.

import { getCardScene, getCardSvgWithLegacyFallback } from '../../storage/blobStore';
import { loadWhiteboard } from '../whiteboard/load';
import { parseStoredScene } from '../whiteboard/sceneText';
import { withTimeout } from './timeout';
import { paintOnWhite } from '../whiteboard/onWhite';

export const SVG_EXPORT_MS = 15_000;
export const RASTER_MS = 10_000;
export const MAX_PICTURE_WIDTH = 1600;
const TAG = '[cardPdfExport]';

export interface PictureSources {
  scene(cardId: string): string | undefined;
  snapshot(cardId: string): string | undefined;
  /** The scene as SVG on white, padding 12, fonts referenced; null for an empty scene, 'unreadable' when it does not parse. */
  sceneSvg(sceneText: string): Promise<string | null | 'unreadable'>;
}

async function sceneToSvg(text: string): Promise<string | null | 'unreadable'> {
  const parsed = parseStoredScene(text);
  if (!parsed) return 'unreadable';
  if (!parsed.elements.some((e) => !e.isDeleted)) return null;
  const rt = await loadWhiteboard();
  const scene = rt.repairScene(parsed);
  let app: Record<string, unknown> = {};
  try {
    const raw = JSON.parse(text) as { appState?: unknown };
    if (typeof raw.appState === 'object' && raw.appState !== null) app = raw.appState as Record<string, unknown>;
  } catch {
    app = {};
  }
  return rt.exportSceneSvg(scene.elements, app, scene.files, { padding: 12, background: '#FFFFFF' });
}

export const storedPictures: PictureSources = {
  scene: getCardScene,
  snapshot: getCardSvgWithLegacyFallback,
  sceneSvg: sceneToSvg,
};

/** The SVG to print for a card, or null when it has no drawing. */
export async function drawingSvg(cardId: string, sources: PictureSources = storedPictures): Promise<string | null> {
  const text = sources.scene(cardId);
  if (text !== undefined) {
    try {
      const svg = await withTimeout(sources.sceneSvg(text), SVG_EXPORT_MS, 'exportToSvg');
      if (svg === 'unreadable') {
        console.warn(`${TAG} scene JSON parse failed:`, new Error('the stored scene is not JSON'));
        return null;
      }
      if (svg) return svg;
    } catch (err) {
      console.warn(`${TAG} exportToSvg failed/timed out:`, err);
      return null;
    }
  }
  return sources.snapshot(cardId) ?? null;
}

/** Pixel size of the raster: natural size (1200 wide, 3:4 when unknown), at most 1600 wide. */
export function rasterSize(naturalWidth: number, naturalHeight: number): { width: number; height: number } {
  const w = naturalWidth > 0 ? naturalWidth : 1200;
  const h = naturalHeight > 0 ? naturalHeight : Math.round(w * 0.75);
  const k = Math.min(1, MAX_PICTURE_WIDTH / w);
  return { width: Math.max(1, Math.round(w * k)), height: Math.max(1, Math.round(h * k)) };
}

export async function rasterise(svg: string): Promise<string> {
  const url = URL.createObjectURL(new Blob([svg], { type: 'image/svg+xml;charset=utf-8' }));
  try {
    const img = new Image();
    const loaded = new Promise<void>((ok, fail) => {
      img.onload = () => ok();
      img.onerror = () => fail(new Error('the drawing could not be read as a picture'));
    });
    img.src = url;
    await withTimeout(loaded, RASTER_MS, 'rasterize');
    const { width, height } = rasterSize(img.naturalWidth, img.naturalHeight);
    return paintOnWhite(img, width, height, 'image/png');
  } finally {
    URL.revokeObjectURL(url);
  }
}

/** The card's drawing as a PNG data URL, or null (no drawing or it failed). */
export async function drawingPicture(cardId: string, sources: PictureSources = storedPictures): Promise<string | null> {
  const svg = await drawingSvg(cardId, sources);
  if (!svg) return null;
  try {
    return await rasterise(svg);
  } catch (err) {
    console.warn(`${TAG} rasterize failed:`, err);
    return null;
  }
}
