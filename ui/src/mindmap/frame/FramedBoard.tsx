// The main document opened with `?mindmap`: nothing but the board, standalone,
// in a full-window frame.

import { useEffect } from 'react';
import { kvGet, kvSet } from '../../storage/facilities/kv';
import { KEY_VIEW_MODE, KVO_MM_VIEWMODE, readViewMode } from '../../storage/keys';

const GLOBE_ID = /^[A-Za-z0-9_-]{1,80}$/;

/** The frame's address: the stored view mode and, when the page names a valid one, the globe. */
export function framedBoardAddress(search: string, mode: string): string {
  const q = new URLSearchParams({ mode });
  const root = new URLSearchParams(search).get('root');
  if (root !== null && GLOBE_ID.test(root)) q.set('root', root);
  return `mindmap/board2.html?${q.toString()}`;
}

export function FramedBoard({ search }: { search: string }) {
  const mode = readViewMode(kvGet(KEY_VIEW_MODE));
  useEffect(() => {
    document.title = 'Mind Map — Quillfern';
    try {
      kvSet(KVO_MM_VIEWMODE, mode);
    } catch {
      /* the board falls back to its own stored mode */
    }
  }, [mode]);
  return (
    <iframe
      title="3D Mind Map"
      src={framedBoardAddress(search, mode)}
      allow="clipboard-read; clipboard-write"
      style={{ position: 'fixed', inset: 0, width: '100%', height: '100%', border: 0 }}
    />
  );
}
