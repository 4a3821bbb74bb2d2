// The board document: starts the board once its faces are loaded, so the
// first labels are measured in the right type.

import '@fontsource/space-grotesk/400.css';
import '@fontsource/space-grotesk/700.css';
import '@fontsource/atkinson-hyperlegible/400.css';
import '@fontsource/atkinson-hyperlegible/700.css';
import '@fontsource/space-mono/400.css';
import './board.css';
import { kvGet, kvRemove, kvSet, onKvChange } from '../../storage/facilities/kv';
import { startBoard, type Board } from './app';

function download(fileName: string, text: string): void {
  const url = URL.createObjectURL(new Blob([text], { type: 'application/json' }));
  const a = document.createElement('a');
  a.href = url;
  a.download = fileName;
  document.body.appendChild(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(url), 10_000);
}

async function main(): Promise<void> {
  await Promise.race([
    Promise.all([document.fonts.load('700 40px "Space Grotesk"'), document.fonts.load('15px "Atkinson Hyperlegible"')]).catch(() => []),
    new Promise((ok) => setTimeout(ok, 1500)),
  ]);
  const root = document.getElementById('board');
  if (!root) return;
  const board: Board = startBoard(root, {
    search: window.location.search,
    kv: { get: kvGet, set: kvSet, remove: kvRemove },
    onKvChange,
    now: () => Date.now(),
    confirm: (t) => window.confirm(t),
    alert: (t) => window.alert(t),
    prompt: (t, v) => window.prompt(t, v),
    download,
  });
  // Tests and the benchmark reach the board through this handle.
  (window as unknown as { __mindmapBoard?: Board }).__mindmapBoard = board;
  window.addEventListener('pagehide', () => board.dispose());
}

void main();
