// Builds the starter universe in the browser with the whiteboard component
// itself: real scenes, serialised and exported to SVG the way cards store
// them. Run by generateFirstContact.ts; the result lands on window.__seed.

import type { ExcalidrawElementSkeleton } from '@excalidraw/excalidraw/data/transform';
import type { BinaryFiles } from '@excalidraw/excalidraw/types';
import { CARD_TIME, CUBE, CUBE_CARDS, GLOBE, GLOBE_CARDS, POP, SIGNS, TODO, UNIVERSE, type CardText } from './firstContactContent';

declare global {
  interface Window {
    EXCALIDRAW_ASSET_PATH?: string;
    EXCALIDRAW_EXPORT_SOURCE?: string;
    __seed?: unknown;
    __seedError?: string;
  }
}

const BACKGROUND = '#ffffff';
const INK = '#1e1e1e';
const BLUE = '#4A7AE8';
const RED = '#e03131';
const GREEN = '#2f9e44';

type Partial = Record<string, unknown>;

interface Drawing {
  skeleton: ExcalidrawElementSkeleton[];
  /** Free-hand strokes, completed with defaults by the component's restore. */
  strokes?: Partial[];
  files?: BinaryFiles;
}

function wave(x: number, y: number, length: number, amplitude: number, turns: number): Partial {
  const points: [number, number][] = [];
  for (let i = 0; i <= 60; i++) {
    const t = i / 60;
    points.push([t * length, Math.sin(t * Math.PI * 2 * turns) * amplitude]);
  }
  return {
    type: 'freedraw',
    x,
    y,
    points,
    pressures: [],
    simulatePressure: true,
    strokeColor: BLUE,
    strokeWidth: 2,
    width: length,
    height: amplitude * 2,
  };
}

function planetPng(): string {
  const c = document.createElement('canvas');
  c.width = 160;
  c.height = 160;
  const g = c.getContext('2d');
  if (!g) throw new Error('no 2d canvas');
  const grad = g.createRadialGradient(60, 55, 10, 80, 80, 78);
  grad.addColorStop(0, '#ffd8a8');
  grad.addColorStop(0.6, '#f76707');
  grad.addColorStop(1, '#862e9c');
  g.fillStyle = grad;
  g.beginPath();
  g.arc(80, 80, 70, 0, Math.PI * 2);
  g.fill();
  g.strokeStyle = 'rgba(255,255,255,0.8)';
  g.lineWidth = 5;
  g.beginPath();
  g.ellipse(80, 84, 78, 18, -0.35, 0, Math.PI * 2);
  g.stroke();
  return c.toDataURL('image/png');
}

const text = (x: number, y: number, t: string, fontSize = 20, strokeColor = INK): ExcalidrawElementSkeleton => ({
  type: 'text',
  x,
  y,
  text: t,
  fontSize,
  strokeColor,
});

const DRAWINGS: Record<string, () => Drawing> = {
  globe: () => ({
    skeleton: [
      { type: 'ellipse', x: 120, y: 90, width: 200, height: 200, strokeColor: BLUE, strokeWidth: 2, backgroundColor: '#dbe4ff', fillStyle: 'hachure' },
      { type: 'ellipse', x: 80, y: 170, width: 280, height: 50, strokeColor: BLUE, strokeWidth: 1 },
      ...[0, 1, 2, 3, 4, 5].map((i): ExcalidrawElementSkeleton => {
        const a = (i / 6) * Math.PI * 2;
        return {
          type: 'rectangle',
          x: 220 + Math.cos(a) * 150 - 22,
          y: 190 + Math.sin(a) * 150 - 16,
          width: 44,
          height: 32,
          strokeColor: INK,
          backgroundColor: '#ffffff',
          fillStyle: 'solid',
        };
      }),
      text(150, 20, 'one topic = one globe', 22),
      { type: 'arrow', x: 330, y: 400, width: -60, height: -40, strokeColor: RED, points: [[0, 0], [-60, -40]] },
      text(300, 405, 'up to 28 cards', 20, RED),
    ],
  }),
  write: () => ({
    skeleton: [
      { type: 'rectangle', x: 60, y: 60, width: 320, height: 360, strokeColor: INK, backgroundColor: '#fff9db', fillStyle: 'solid', roundness: { type: 3 } },
      text(90, 80, 'Headline', 28),
      ...[0, 1, 2, 3, 4].map(
        (i): ExcalidrawElementSkeleton => ({
          type: 'line',
          x: 90,
          y: 150 + i * 40,
          width: i === 4 ? 160 : 260,
          height: 0,
          strokeColor: '#868e96',
          points: [[0, 0], [i === 4 ? 160 : 260, 0]],
        }),
      ),
      text(90, 370, 'saves as you type', 18, GREEN),
    ],
    strokes: [wave(260, 350, 90, 8, 2)],
  }),
  draw: () => {
    const fileId = 'fc-planet-1';
    return {
      skeleton: [
        { type: 'image', x: 40, y: 60, width: 160, height: 160, fileId: fileId as never, status: 'saved' },
        { type: 'rectangle', x: 250, y: 70, width: 140, height: 90, strokeColor: INK, backgroundColor: '#d3f9d8', fillStyle: 'cross-hatch' },
        { type: 'ellipse', x: 270, y: 220, width: 100, height: 100, strokeColor: RED, strokeWidth: 2 },
        { type: 'arrow', x: 200, y: 150, width: 50, height: 0, strokeColor: INK, points: [[0, 0], [50, 0]] },
        text(70, 360, 'shapes, arrows, lines,\ntext and pictures', 22),
      ],
      strokes: [wave(60, 300, 300, 14, 3)],
      files: {
        [fileId]: { id: fileId, mimeType: 'image/png', dataURL: planetPng(), created: CARD_TIME, lastRetrieved: CARD_TIME },
      } as unknown as BinaryFiles,
    };
  },
  find: () => ({
    skeleton: [
      { type: 'ellipse', x: 90, y: 80, width: 160, height: 160, strokeColor: INK, strokeWidth: 4, backgroundColor: '#e7f5ff', fillStyle: 'solid' },
      { type: 'line', x: 225, y: 215, width: 110, height: 110, strokeColor: INK, strokeWidth: 4, points: [[0, 0], [110, 110]] },
      text(300, 110, '#idea', 22, BLUE),
      text(300, 150, '#todo', 22, GREEN),
      text(120, 360, 'tags + phrases → search', 22),
    ],
  }),
  tray: () => ({
    skeleton: [
      { type: 'ellipse', x: 170, y: 30, width: 120, height: 120, strokeColor: BLUE, strokeWidth: 2 },
      { type: 'rectangle', x: 40, y: 330, width: 380, height: 90, strokeColor: '#868e96', backgroundColor: '#f1f3f5', fillStyle: 'solid', roundness: { type: 3 } },
      ...[0, 1, 2].map(
        (i): ExcalidrawElementSkeleton => ({
          type: 'rectangle',
          x: 70 + i * 110,
          y: 350,
          width: 80,
          height: 50,
          strokeColor: INK,
          backgroundColor: '#ffffff',
          fillStyle: 'solid',
        }),
      ),
      { type: 'arrow', x: 220, y: 340, width: 10, height: -180, strokeColor: RED, strokeWidth: 2, points: [[0, 0], [10, -180]] },
      text(250, 240, 'drag onto a globe', 20, RED),
    ],
  }),
  verse: () => ({
    skeleton: [
      { type: 'rectangle', x: 60, y: 80, width: 150, height: 190, strokeColor: INK, backgroundColor: '#fff4e6', fillStyle: 'solid' },
      { type: 'line', x: 170, y: 80, width: 40, height: 40, strokeColor: INK, points: [[0, 0], [0, 40], [40, 40]] },
      text(90, 160, '.verse', 30, BLUE),
      { type: 'arrow', x: 220, y: 180, width: 100, height: 0, strokeColor: INK, strokeWidth: 2, points: [[0, 0], [100, 0]] },
      { type: 'rectangle', x: 330, y: 130, width: 100, height: 100, strokeColor: GREEN, strokeWidth: 2, roundness: { type: 3 } },
      text(345, 170, 'safe', 24, GREEN),
      text(70, 340, 'one universe, one file', 22),
    ],
  }),
  cube: () => ({
    skeleton: [
      { type: 'line', x: 120, y: 140, width: 200, height: 240, strokeColor: BLUE, strokeWidth: 2, points: [[0, 0], [100, -50], [200, 0], [100, 50], [0, 0]] },
      { type: 'line', x: 120, y: 140, width: 200, height: 190, strokeColor: BLUE, strokeWidth: 2, points: [[0, 0], [0, 140], [100, 190], [200, 140], [200, 0]] },
      { type: 'line', x: 220, y: 190, width: 0, height: 140, strokeColor: BLUE, strokeWidth: 2, points: [[0, 0], [0, 140]] },
      text(150, 220, '1', 36),
      text(270, 220, '2', 36),
      text(210, 118, '3', 36),
      text(100, 400, '6 faces, 6 cards', 24),
    ],
  }),
  present: () => ({
    skeleton: [
      { type: 'rectangle', x: 50, y: 60, width: 360, height: 220, strokeColor: INK, strokeWidth: 2, backgroundColor: '#212529', fillStyle: 'solid', roundness: { type: 3 } },
      { type: 'rectangle', x: 150, y: 100, width: 160, height: 120, strokeColor: '#ffffff', backgroundColor: '#ffffff', fillStyle: 'solid' },
      text(180, 145, 'slide', 24),
      { type: 'line', x: 190, y: 280, width: 80, height: 50, strokeColor: INK, strokeWidth: 2, points: [[40, 0], [40, 40], [0, 50], [80, 50]] },
      text(130, 380, 'Present ▸', 30, RED),
    ],
  }),
};

interface BuiltCard {
  id: string;
  meta: Record<string, unknown>;
  scene?: string;
  svg?: string;
}

function escapeHtml(s: string): string {
  return s.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;').replace(/"/g, '&quot;');
}

async function build(): Promise<unknown> {
  window.EXCALIDRAW_ASSET_PATH = `${window.location.origin}/excalidraw-assets/`;
  window.EXCALIDRAW_EXPORT_SOURCE = 'lumora://localhost';
  const ex = await import('@excalidraw/excalidraw');
  await document.fonts.load('20px Excalifont').catch(() => []);

  const buildCard = async (card: CardText, index: number): Promise<BuiltCard> => {
    const t = CARD_TIME + index * 60_000;
    const meta: Record<string, unknown> = {
      headline: card.headline,
      textHtml: card.paragraphs.map((p) => `<p>${escapeHtml(p)}</p>`).join(''),
      textSize: 'md',
      tags: card.tags,
      searchPhrases: card.searchPhrases,
      textPanelRatio: card.drawing ? 1 / 3 : 1,
      drawingText: '',
      createdAt: t,
      updatedAt: t,
    };
    if (!card.drawing) return { id: card.id, meta };
    const d = DRAWINGS[card.drawing]();
    const elements = [
      ...ex.convertToExcalidrawElements(d.skeleton, { regenerateIds: false }),
      ...ex.restoreElements(d.strokes as never, null),
    ];
    const files: BinaryFiles = d.files ?? {};
    const appState = { viewBackgroundColor: BACKGROUND, gridSize: 20, gridStep: 5, gridModeEnabled: false };
    const scene = ex.serializeAsJSON(elements, appState, files, 'local');
    const svg = await ex.exportToSvg({
      elements,
      appState: { ...appState, exportBackground: true, exportEmbedScene: false },
      files,
      exportPadding: 4,
      skipInliningFonts: true,
    });
    meta.drawingText = elements
      .filter((e) => e.type === 'text' && !e.isDeleted)
      .map((e) => (e as { text: string }).text)
      .join('\n\n');
    return { id: card.id, meta, scene, svg: svg.outerHTML };
  };

  const cards = await Promise.all([...GLOBE_CARDS, ...CUBE_CARDS].map(buildCard));
  const appState = {
    globes: [{ ...GLOBE, cardIds: GLOBE_CARDS.map((c) => c.id) }],
    icons: [],
    signs: SIGNS,
    spacePorts: [],
    templates: [POP, TODO],
    cubes: [{ ...CUBE, cardIds: CUBE_CARDS.map((c) => c.id), moonOfGlobeId: null, orbitPathId: null }],
    orphanCardIds: [],
    focusedGlobeId: null,
    focusedCubeId: null,
    openedCardId: null,
    mindMaps: {},
  };
  const localStorage: Record<string, string> = {
    'lum-app-state': JSON.stringify(appState),
    'lum-view-mode': 'space',
  };
  const cardSvgs: Record<string, string> = {};
  const cardScenes: Record<string, string> = {};
  for (const c of cards) {
    localStorage[`lum-card-${c.id}-meta`] = JSON.stringify(c.meta);
    if (c.svg && c.scene) {
      cardSvgs[c.id] = c.svg;
      cardScenes[c.id] = c.scene;
    }
  }
  return {
    version: 3,
    type: 'universe',
    id: UNIVERSE.id,
    createdAt: UNIVERSE.createdAt,
    name: UNIVERSE.name,
    exportName: UNIVERSE.name,
    bundle: { localStorage, blobs: { cardSvgs, cardScenes, iconPhotos: {} } },
  };
}

build().then(
  (seed) => {
    window.__seed = seed;
  },
  (err: unknown) => {
    window.__seedError = err instanceof Error ? `${err.message}\n${err.stack ?? ''}` : String(err);
  },
);
