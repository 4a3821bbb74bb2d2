// Bench page for the card editor. `runTyping` times a keystroke in a card of
// 20 KB rich text until the record is in the card text store's database, and
// the same keystroke in a bare contentEditable that writes its HTML straight
// to IndexedDB. `runOpen` times opening the card overlay on a globe of 28
// cards through render, style and layout, against a bare overlay of the same
// size.

import { flushSync } from 'react-dom';
import { createRoot } from 'react-dom/client';
import { CardOverlay } from '../../ui/src/cards/editor/CardOverlay';
import { cardTextStore, initCardTextStore } from '../../ui/src/storage/cardTextStore';

const paragraph = (i: number): string =>
  `<p>Paragraph ${i}: <b>bold words</b> and plain words, <i>some italics</i>, and a ` +
  `<a href="https://example.com/${i}" target="_blank">link ${i}</a> to keep the markup honest.</p>`;
const RICH = (() => {
  let html = '';
  for (let i = 0; html.length < 20_000; i++) html += i % 5 === 4 ? `<ul><li>item ${i}</li><li>item ${i}b</li></ul>` : paragraph(i);
  return html;
})();

const frame = (): Promise<void> => new Promise((r) => requestAnimationFrame(() => r()));
const painted = async (): Promise<void> => {
  await frame();
  await frame();
};
const median = (xs: number[]): number => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

function placeCaretAtEnd(el: HTMLElement): void {
  el.focus();
  const range = document.createRange();
  range.selectNodeContents(el);
  range.collapse(false);
  const sel = getSelection();
  sel?.removeAllRanges();
  sel?.addRange(range);
}

async function openBaselineDb(): Promise<IDBDatabase> {
  return new Promise((resolve, reject) => {
    const req = indexedDB.open('bench-bare', 1);
    req.onupgradeneeded = () => req.result.createObjectStore('text');
    req.onsuccess = () => resolve(req.result);
    req.onerror = () => reject(req.error);
  });
}

const root = createRoot(document.getElementById('root') as HTMLElement);
const bareRoot = createRoot(document.getElementById('bare') as HTMLElement);

async function runTyping(rounds = 30): Promise<{ editor: number; bare: number; size: number }> {
  await initCardTextStore();
  cardTextStore.merge('bench', { headline: 'Bench', textHtml: RICH, textPanelRatio: 1 });
  await cardTextStore.flush();
  flushSync(() => root.render(<CardOverlay cardId="bench" isOrphan onClose={() => {}} onDelete={() => {}} position={null} />));
  await painted();
  const area = document.querySelector<HTMLElement>('.lum-card-writing') as HTMLElement;

  const db = await openBaselineDb();
  // Same size and scrolling as the card's writing area, so both pages lay out alike.
  const bare = document.createElement('div');
  bare.contentEditable = 'true';
  bare.innerHTML = RICH;
  bare.style.cssText = 'position:fixed;left:0;top:0;width:460px;height:400px;overflow:auto;font:13px/1.6 sans-serif;background:#fff';
  document.body.append(bare);
  let bareDone: () => void = () => {};
  bare.addEventListener('input', () => {
    const tx = db.transaction('text', 'readwrite');
    tx.objectStore('text').put({ headline: 'Bench', textHtml: bare.innerHTML }, 'bench');
    tx.oncomplete = () => bareDone();
  });

  const editorTimes: number[] = [];
  const bareTimes: number[] = [];
  // Each keystroke starts just after a frame, so the save path is timed
  // rather than whichever page's next paint happens to fall inside it.
  const afterFrame = async (): Promise<void> => {
    await frame();
    await new Promise((r) => setTimeout(r, 0));
  };
  const typeInEditor = async (): Promise<number> => {
    placeCaretAtEnd(area);
    await afterFrame();
    const t0 = performance.now();
    document.execCommand('insertText', false, 'x');
    await cardTextStore.flush();
    return performance.now() - t0;
  };
  const typeInBare = async (): Promise<number> => {
    placeCaretAtEnd(bare);
    await afterFrame();
    const written = new Promise<void>((r) => (bareDone = r));
    const t0 = performance.now();
    document.execCommand('insertText', false, 'x');
    await written;
    return performance.now() - t0;
  };
  for (let i = 0; i < rounds + 3; i++) {
    // Alternating order, so neither side always follows a focus change.
    let editor: number;
    let base: number;
    if (i % 2 === 0) {
      editor = await typeInEditor();
      base = await typeInBare();
    } else {
      base = await typeInBare();
      editor = await typeInEditor();
    }
    // The first rounds warm up the engine.
    if (i >= 3) {
      editorTimes.push(editor);
      bareTimes.push(base);
    }
    await frame();
  }
  bare.remove();
  db.close();
  flushSync(() => root.render(null));
  return { editor: median(editorTimes), bare: median(bareTimes), size: area.innerHTML.length };
}

async function runOpen(rounds = 20): Promise<{ overlay: number; bare: number; overlayPaint: number; barePaint: number }> {
  await initCardTextStore();
  const ids = Array.from({ length: 28 }, (_, i) => `g-card-${i}`);
  for (const [i, id] of ids.entries()) cardTextStore.merge(id, { headline: `Card ${i}`, textHtml: paragraph(i).repeat(6) });
  await cardTextStore.flush();
  const overlayTimes: number[] = [];
  const bareTimes: number[] = [];
  const overlayPaints: number[] = [];
  const barePaints: number[] = [];
  for (let i = 0; i < rounds + 3; i++) {
    const index = i % 28;
    const id = ids[index];
    let t0 = performance.now();
    flushSync(() =>
      root.render(
        <CardOverlay
          key={id}
          cardId={id}
          isOrphan={false}
          onClose={() => {}}
          onDelete={() => {}}
          onMoveToDifferentGlobe={() => {}}
          onPrev={index > 0 ? () => {} : undefined}
          onNext={index < 27 ? () => {} : undefined}
          position={{ index: index + 1, total: 28 }}
        />,
      ),
    );
    // Style and layout forced here; waiting for paint only rounds to frames.
    document.querySelector('.lum-card')?.getBoundingClientRect();
    const overlay = performance.now() - t0;
    await painted();
    const overlayPaint = performance.now() - t0;
    flushSync(() => root.render(null));
    await painted();

    t0 = performance.now();
    flushSync(() =>
      bareRoot.render(
        <div className="bare-overlay">
          <div className="bare-card" dangerouslySetInnerHTML={{ __html: paragraph(index).repeat(6) }} />
        </div>,
      ),
    );
    document.querySelector('.bare-card')?.getBoundingClientRect();
    const base = performance.now() - t0;
    await painted();
    const basePaint = performance.now() - t0;
    flushSync(() => bareRoot.render(null));
    await painted();
    if (i >= 3) {
      overlayTimes.push(overlay);
      bareTimes.push(base);
      overlayPaints.push(overlayPaint);
      barePaints.push(basePaint);
    }
  }
  return {
    overlay: median(overlayTimes),
    bare: median(bareTimes),
    overlayPaint: median(overlayPaints),
    barePaint: median(barePaints),
  };
}

Object.assign(window, { runTyping, runOpen, benchReady: true });
