// Test page: picture compression with the real canvas, and the whiteboard's
// add-files behaviour of the pinned version.

import { Excalidraw } from '@excalidraw/excalidraw';
import '@excalidraw/excalidraw/index.css';
import type { ExcalidrawImperativeAPI } from '@excalidraw/excalidraw/types';
import { createElement } from 'react';
import { createRoot } from 'react-dom/client';
import { compressPass, canvasReencoder } from '../../src/cards/drawing/compress';
import { boardHandle } from '../../src/cards/whiteboard/runtime';

// Seeded so every run draws the same pictures.
function rng(seed: number): () => number {
  let s = seed >>> 0;
  return () => {
    s = (s * 1664525 + 1013904223) >>> 0;
    return s / 2 ** 32;
  };
}

function noise(ctx: CanvasRenderingContext2D, x: number, y: number, w: number, h: number, rand: () => number): void {
  const img = ctx.createImageData(w, h);
  for (let i = 0; i < img.data.length; i += 4) {
    img.data[i] = rand() * 256;
    img.data[i + 1] = rand() * 256;
    img.data[i + 2] = rand() * 256;
    img.data[i + 3] = 255;
  }
  ctx.putImageData(img, x, y);
}

function picture(width: number, height: number, draw: (ctx: CanvasRenderingContext2D) => void): string {
  const c = document.createElement('canvas');
  c.width = width;
  c.height = height;
  draw(c.getContext('2d') as CanvasRenderingContext2D);
  return c.toDataURL('image/png');
}

function smallPng(): string {
  for (let side = 150; ; side += 4) {
    const url = picture(side, side, (ctx) => noise(ctx, 0, 0, side, side, rng(7)));
    if (url.length >= 145_000) return url;
  }
}

function decode(url: string): Promise<HTMLImageElement> {
  return new Promise((ok, fail) => {
    const img = new Image();
    img.onload = () => ok(img);
    img.onerror = fail;
    img.src = url;
  });
}

interface Case {
  width: number;
  height: number;
  alpha: boolean;
  small: boolean;
}

async function compressCase({ width, height, alpha, small }: Case) {
  const rand = rng(11);
  const input = small
    ? smallPng()
    : picture(width, height, (ctx) => {
        if (!alpha) {
          const g = ctx.createLinearGradient(0, 0, width, height);
          g.addColorStop(0, '#204060');
          g.addColorStop(1, '#e0c080');
          ctx.fillStyle = g;
          ctx.fillRect(0, 0, width, height);
        }
        noise(ctx, Math.floor(width / 3), Math.floor(height / 3), 420, 420, rand);
      });
  const mimeType = 'image/png';
  const out = await compressPass({ f: { id: 'f', mimeType, dataURL: input, created: 1 } }, new Set(), canvasReencoder);
  if (out.length === 0) return { replaced: false, inputLength: input.length };
  const img = await decode(out[0].dataURL);
  const c = document.createElement('canvas');
  c.width = img.naturalWidth;
  c.height = img.naturalHeight;
  const ctx = c.getContext('2d') as CanvasRenderingContext2D;
  ctx.drawImage(img, 0, 0);
  return {
    replaced: true,
    inputLength: input.length,
    mimeType: out[0].mimeType,
    width: img.naturalWidth,
    height: img.naturalHeight,
    corner: [...ctx.getImageData(2, 2, 1, 1).data],
  };
}

async function addFilesGap() {
  const a = picture(8, 8, (ctx) => ((ctx.fillStyle = '#ff0000'), ctx.fillRect(0, 0, 8, 8)));
  const b = picture(8, 8, (ctx) => ((ctx.fillStyle = '#0000ff'), ctx.fillRect(0, 0, 8, 8)));
  const api = await new Promise<ExcalidrawImperativeAPI>((ok) => {
    createRoot(document.getElementById('root') as HTMLElement).render(
      createElement(Excalidraw, {
        excalidrawAPI: ok,
        initialData: { files: { f1: { id: 'f1', mimeType: 'image/png', dataURL: a, created: 1 } } as never },
      }),
    );
  });
  // The initial files arrive after the handle does.
  for (let i = 0; i < 200 && !(api.getFiles() as Record<string, unknown>).f1; i++) await new Promise((r) => setTimeout(r, 25));
  const file = { id: 'f1', mimeType: 'image/png', dataURL: b, created: 2 } as never;
  api.addFiles([file]);
  const libraryKeptOriginal = (api.getFiles() as Record<string, { dataURL: string }>).f1?.dataURL === a;
  boardHandle(api).replaceFiles([{ id: 'f1', mimeType: 'image/png', dataURL: b, created: 2 }]);
  const replacedByUs = (api.getFiles() as Record<string, { dataURL: string }>).f1?.dataURL === b;
  return { libraryKeptOriginal, replacedByUs };
}

(window as unknown as { drawingPage: unknown }).drawingPage = { compressCase, addFilesGap };
