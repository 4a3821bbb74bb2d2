// Loading and saving one card's drawing: the initial scene (cached per card),
// the delayed scene save and the close sequence that also writes the snapshot.

import * as blobs from '../../storage/blobStore';
import { parseStoredScene, seedFromSvg, drawingTextOf } from '../whiteboard/sceneText';
import type { BoardAppState, BoardElement, BoardFiles, InitialScene } from '../whiteboard/types';

export const SAVE_DELAY_MS = 250;
export const SNAPSHOT_PADDING = 4;

export interface DrawingStorage {
  scene(cardId: string): string | undefined;
  snapshot(cardId: string): string | undefined;
  setScene(cardId: string, text: string): Promise<void>;
  setSnapshot(cardId: string, svg: string): Promise<void>;
  deleteScene(cardId: string): Promise<void>;
  deleteSnapshot(cardId: string): Promise<void>;
}

export const blobDrawingStorage: DrawingStorage = {
  scene: (id) => blobs.getCardScene(id),
  snapshot: (id) => blobs.getCardSvgWithLegacyFallback(id),
  setScene: (id, text) => blobs.setCardScene(id, text),
  setSnapshot: (id, svg) => blobs.setCardSvg(id, svg),
  deleteScene: (id) => blobs.deleteCardScene(id),
  deleteSnapshot: (id) => blobs.deleteCardSvg(id),
};

/** What the drawing needs from the whiteboard library (loaded lazily). */
export interface SceneCodec {
  serializeScene(elements: readonly BoardElement[], appState: BoardAppState, files: Readonly<BoardFiles>): string;
  exportSceneSvg(
    elements: readonly BoardElement[],
    appState: BoardAppState,
    files: Readonly<BoardFiles>,
    options: { padding: number; background?: string },
  ): Promise<string>;
}

const cache = new Map<string, InitialScene>();

export function dropInitialScene(cardId: string): void {
  cache.delete(cardId);
}

export function initialScene(cardId: string, storage: DrawingStorage = blobDrawingStorage, now: () => number = Date.now): InitialScene | null {
  const cached = cache.get(cardId);
  if (cached) return cached;
  const text = storage.scene(cardId);
  if (text !== undefined) {
    const parsed = parseStoredScene(text);
    if (parsed) cache.set(cardId, parsed);
    return parsed;
  }
  const svg = storage.snapshot(cardId);
  if (!svg) return null;
  try {
    const seeded = seedFromSvg(cardId, svg, now());
    cache.set(cardId, seeded);
    return seeded;
  } catch (err) {
    console.warn('[InkboardCanvas] display-SVG seed failed:', err);
    return null;
  }
}

export interface SceneParts {
  elements: readonly BoardElement[];
  appState: BoardAppState;
  files: Readonly<BoardFiles>;
}

export async function saveScene(cardId: string, parts: SceneParts, codec: SceneCodec, storage: DrawingStorage = blobDrawingStorage): Promise<void> {
  const text = codec.serializeScene(parts.elements, parts.appState, parts.files);
  dropInitialScene(cardId);
  await storage.setScene(cardId, text);
}

const live = (elements: readonly BoardElement[]): BoardElement[] => elements.filter((e) => !e.isDeleted);

/**
 * The close sequence: stores the scene and its snapshot (or removes both when
 * the drawing is empty) and answers the drawing text. Never fails: a failure
 * is logged and the text of the elements is still reported.
 */
export async function closeSave(cardId: string, parts: SceneParts, codec: SceneCodec, storage: DrawingStorage = blobDrawingStorage): Promise<string> {
  const elements = live(parts.elements);
  try {
    const sceneWrite = saveScene(cardId, parts, codec, storage);
    if (elements.length === 0) {
      // Issued after the scene write, so the deletes win.
      await Promise.all([sceneWrite, storage.deleteSnapshot(cardId), storage.deleteScene(cardId)]);
      return '';
    }
    const svg = await codec.exportSceneSvg(elements, parts.appState, parts.files, { padding: SNAPSHOT_PADDING });
    console.log(`[Card ${cardId}] saving SVG (${(svg.length / 1024).toFixed(1)}KB, ${elements.length} elements)`);
    await Promise.all([sceneWrite, storage.setSnapshot(cardId, svg)]);
    console.log(`[Card ${cardId}] IDB write completed`);
  } catch (err) {
    console.warn(`[InkboardCanvas] close-save failed for ${cardId}:`, err);
  }
  return drawingTextOf(elements);
}
