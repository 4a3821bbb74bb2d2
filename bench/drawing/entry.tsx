// Bench page for the drawing editor. `runOpen` times opening a card's drawing
// of 2,000 elements and 10 pictures until its first painted frame, against
// the whiteboard component mounted bare with the same scene.

// The package's own build, straight from the UI's dependencies.
import { Excalidraw } from '../../ui/node_modules/@excalidraw/excalidraw/dist/prod/index.js';
import { flushSync } from 'react-dom';
import { createRoot } from 'react-dom/client';
import { DrawingEditor } from '../../ui/src/cards/drawing/DrawingEditor';
import { dropInitialScene, type DrawingStorage } from '../../ui/src/cards/drawing/sceneStore';
import { loadWhiteboard } from '../../ui/src/cards/whiteboard/load';
import type { BoardElement, BoardFiles, InitialScene } from '../../ui/src/cards/whiteboard/types';

const median = (xs: number[]): number => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const frame = (): Promise<void> => new Promise((r) => requestAnimationFrame(() => r()));

function picture(i: number): string {
  const c = document.createElement('canvas');
  c.width = 320;
  c.height = 240;
  const ctx = c.getContext('2d') as CanvasRenderingContext2D;
  ctx.fillStyle = `hsl(${i * 36}, 60%, 70%)`;
  ctx.fillRect(0, 0, 320, 240);
  ctx.fillStyle = '#222';
  ctx.font = '40px sans-serif';
  ctx.fillText(`pic ${i}`, 40, 120);
  return c.toDataURL('image/png');
}

function sceneText(): string {
  const elements: BoardElement[] = [];
  const files: BoardFiles = {};
  for (let i = 0; i < 2000; i++) {
    const kind = ['rectangle', 'ellipse', 'diamond'][i % 3];
    elements.push({ id: `e${i}`, type: kind, x: (i % 50) * 40, y: Math.floor(i / 50) * 40, width: 30, height: 30, version: 1, strokeColor: '#1e1e1e' });
  }
  for (let i = 0; i < 10; i++) {
    const id = `f${i}`;
    files[id] = { id, mimeType: 'image/png', dataURL: picture(i), created: 1 };
    elements.push({ id: `img${i}`, type: 'image', fileId: id, status: 'saved', x: 2100 + (i % 5) * 340, y: Math.floor(i / 5) * 260, width: 320, height: 240, version: 1 });
  }
  return JSON.stringify({ type: 'excalidraw', version: 2, source: 'bench', elements, appState: { viewBackgroundColor: '#ffffff' }, files });
}

const root = createRoot(document.getElementById('root') as HTMLElement);
const bareRoot = createRoot(document.getElementById('bare') as HTMLElement);

/** Resolves once the whiteboard's scene canvas has been drawn and a frame has gone by. */
async function painted(container: HTMLElement): Promise<void> {
  for (;;) {
    if (container.querySelector('canvas.static')) break;
    await frame();
  }
  await frame();
  await frame();
}

async function runOpen(rounds = 7): Promise<{ editor: number; bare: number }> {
  const text = sceneText();
  const storage: DrawingStorage = {
    scene: () => text,
    snapshot: () => undefined,
    setScene: async () => {},
    setSnapshot: async () => {},
    deleteScene: async () => {},
    deleteSnapshot: async () => {},
  };
  const rt = await loadWhiteboard();
  const parsed = JSON.parse(text) as { elements: BoardElement[]; files: BoardFiles };
  const editorTimes: number[] = [];
  const bareTimes: number[] = [];
  for (let i = 0; i < rounds + 1; i++) {
    dropInitialScene('bench');
    let t0 = performance.now();
    flushSync(() =>
      root.render(
        <DrawingEditor
          cardId="bench"
          headline="Bench"
          onHeadline={() => {}}
          textHtml=""
          onTextHtml={() => {}}
          textSize="md"
          onTextSize={() => {}}
          tags={[]}
          onTags={() => {}}
          onDrawingText={() => {}}
          onClose={() => {}}
          storage={storage}
        />,
      ),
    );
    await painted(document.body.querySelector('.lum-draw') as HTMLElement);
    const editor = performance.now() - t0;
    flushSync(() => root.render(null));
    await frame();

    t0 = performance.now();
    // The bare mount gets the same repaired scene our editor hands over.
    const initial: InitialScene = rt.repairScene({ elements: parsed.elements, viewBackgroundColor: '#ffffff', files: parsed.files, scrollToContent: true });
    const bareEl = document.getElementById('bare') as HTMLElement;
    flushSync(() =>
      bareRoot.render(
        <Excalidraw
          initialData={{ elements: initial.elements as never, appState: { viewBackgroundColor: '#ffffff' }, files: initial.files as never, scrollToContent: true }}
        />,
      ),
    );
    await painted(bareEl);
    const bare = performance.now() - t0;
    flushSync(() => bareRoot.render(null));
    await frame();
    if (i > 0) {
      editorTimes.push(editor);
      bareTimes.push(bare);
    }
  }
  return { editor: median(editorTimes), bare: median(bareTimes) };
}

Object.assign(window, { runOpen, benchReady: true });
