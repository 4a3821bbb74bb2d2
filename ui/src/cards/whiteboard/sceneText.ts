// Pure rules over stored scenes: reading one back, keeping only safe files,
// seeding a scene from a bare snapshot and the text a drawing holds.

import { DRAWING_BACKGROUND, type BoardElement, type BoardFile, type BoardFiles, type InitialScene } from './types';

export const SEED_WIDTH = 440;
export const SEED_HEIGHT = 480;

const isRecord = (v: unknown): v is Record<string, unknown> => typeof v === 'object' && v !== null && !Array.isArray(v);

/** Files whose content is an inline picture; anything else could make the whiteboard fetch. */
export function safeFiles(files: unknown): BoardFiles {
  const out: BoardFiles = Object.create(null) as BoardFiles;
  if (!isRecord(files)) return out;
  for (const [id, f] of Object.entries(files)) {
    if (!isRecord(f) || typeof f.dataURL !== 'string' || !f.dataURL.startsWith('data:image/')) continue;
    if (id === '__proto__' || id === 'constructor' || id === 'prototype') continue;
    const now = Date.now();
    out[id] = {
      id,
      mimeType: typeof f.mimeType === 'string' ? f.mimeType : f.dataURL.slice(5, f.dataURL.indexOf(';')) || 'image/png',
      dataURL: f.dataURL,
      created: typeof f.created === 'number' ? f.created : now,
      ...(typeof f.lastRetrieved === 'number' ? { lastRetrieved: f.lastRetrieved } : {}),
    };
  }
  return out;
}

/**
 * A stored scene as raw parts (not yet repaired by the whiteboard), or null
 * when the text is not a scene.
 */
export function parseStoredScene(text: string): InitialScene | null {
  let data: unknown;
  try {
    data = JSON.parse(text);
  } catch {
    return null;
  }
  if (!isRecord(data)) return null;
  const elements = Array.isArray(data.elements) ? (data.elements.filter(isRecord) as BoardElement[]) : [];
  const app = isRecord(data.appState) ? data.appState : {};
  const bg = typeof app.viewBackgroundColor === 'string' ? app.viewBackgroundColor : DRAWING_BACKGROUND;
  return { elements, viewBackgroundColor: bg, files: safeFiles(data.files), scrollToContent: true };
}

function firstNumberAttr(svg: string, name: string): number {
  const m = new RegExp(`\\s${name}\\s*=\\s*["']?\\s*([0-9.]+)`).exec(svg);
  const n = m ? Number(m[1]) : NaN;
  return Number.isFinite(n) && n > 0 ? n : 0;
}

function base64Utf8(text: string): string {
  const bytes = new TextEncoder().encode(text);
  let bin = '';
  for (let i = 0; i < bytes.length; i += 0x8000) bin += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
  return btoa(bin);
}

/** A scene holding the snapshot as its one picture, for cards that have only a snapshot. */
export function seedFromSvg(cardId: string, svg: string, now: number): InitialScene {
  const width = firstNumberAttr(svg, 'width') || SEED_WIDTH;
  const height = firstNumberAttr(svg, 'height') || SEED_HEIGHT;
  const fileId = `seed-${cardId}`;
  const file: BoardFile = {
    id: fileId,
    mimeType: 'image/svg+xml',
    dataURL: `data:image/svg+xml;base64,${base64Utf8(svg)}`,
    created: now,
  };
  const element: BoardElement = { id: `${fileId}-img`, type: 'image', fileId, x: 0, y: 0, width, height, status: 'saved' };
  return { elements: [element], viewBackgroundColor: DRAWING_BACKGROUND, files: { [fileId]: file }, scrollToContent: true };
}

/** Every text of the drawing, in order, separated by a blank line. */
export function drawingTextOf(elements: readonly BoardElement[]): string {
  return elements
    .filter((e) => !e.isDeleted && e.type === 'text' && typeof e.text === 'string' && e.text.trim() !== '')
    .map((e) => e.text as string)
    .join('\n\n');
}

/** Changes whenever an element is added, edited or removed. */
export function sceneVersionOf(elements: readonly BoardElement[]): string {
  let sum = 0;
  for (const e of elements) sum += typeof e.version === 'number' ? e.version : 0;
  return `${elements.length}:${sum}`;
}

/** Changes whenever a file is added or replaced. */
export function filesSignature(files: Readonly<BoardFiles>): string {
  return Object.keys(files)
    .sort()
    .map((id) => `${id}:${files[id]?.dataURL.length ?? 0}:${files[id]?.mimeType ?? ''}`)
    .join('|');
}
