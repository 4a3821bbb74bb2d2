// The full-screen drawing editor of a card: headline bar, notes panel and the
// whiteboard. It owns the keyboard while open and saves the drawing however
// it goes away (DONE, Escape, or its card being removed beneath it).

import { useCallback, useEffect, useRef, useState } from 'react';
import { createPortal } from 'react-dom';
import { followCardLink } from '../editor/richText';
import type { TextSize } from '../meta/types';
import { loadWhiteboard, whiteboardIfLoaded, type WhiteboardRuntime } from '../whiteboard/load';
import type { BoardHandle } from '../whiteboard/runtime';
import { filesSignature, sceneVersionOf } from '../whiteboard/sceneText';
import type { BoardAppState, BoardElement, BoardFiles, InitialScene } from '../whiteboard/types';
import { compressPass, type Reencoder } from './compress';
import { escapeClosesEditor } from './escapeRule';
import { claimKeyboard } from './keyboardOwner';
import { NotesPanel } from './NotesPanel';
import { blobDrawingStorage, closeSave, initialScene, SAVE_DELAY_MS, saveScene, type DrawingStorage, type SceneParts } from './sceneStore';
import './drawing.css';

export interface DrawingEditorProps {
  cardId: string;
  headline: string;
  onHeadline(headline: string): void;
  textHtml: string;
  onTextHtml(html: string): void;
  textSize: TextSize;
  onTextSize(size: TextSize): void;
  tags: readonly string[];
  onTags(tags: string[]): void;
  onDrawingText(text: string): void;
  onClose(): void;
  storage?: DrawingStorage;
  reencode?: Reencoder;
}

type Loaded = { rt: WhiteboardRuntime; initial: InitialScene | null };

function prepare(runtime: WhiteboardRuntime, cardId: string, storage: DrawingStorage): Loaded {
  const raw = initialScene(cardId, storage);
  let initial: InitialScene | null = null;
  try {
    initial = raw ? runtime.repairScene(raw) : null;
  } catch (err) {
    console.warn('[InkboardCanvas] scene repair failed:', err);
  }
  return { rt: runtime, initial };
}

export function DrawingEditor(props: DrawingEditorProps) {
  const { cardId, storage = blobDrawingStorage } = props;
  const [loaded, setLoaded] = useState<Loaded | null>(() => {
    const ready = whiteboardIfLoaded();
    return ready ? prepare(ready, cardId, storage) : null;
  });
  const [failed, setFailed] = useState(false);
  const cb = useRef(props);
  cb.current = props;
  const rt = useRef<WhiteboardRuntime | null>(loaded?.rt ?? null);
  const handle = useRef<BoardHandle | null>(null);
  const scene = useRef<SceneParts | null>(null);
  const seen = useRef<{ version: string; files: string } | null>(null);
  const timer = useRef<ReturnType<typeof setTimeout> | null>(null);
  const examined = useRef(new Set<string>());
  const closed = useRef(false);

  useEffect(() => {
    if (rt.current) return;
    let live = true;
    loadWhiteboard().then(
      (runtime) => {
        if (!live) return;
        rt.current = runtime;
        setLoaded(prepare(runtime, cardId, storage));
      },
      (err: unknown) => {
        console.warn('[InkboardCanvas] whiteboard failed to load:', err);
        if (live) setFailed(true);
      },
    );
    return () => {
      live = false;
    };
  }, [cardId, storage]);

  const cancelSave = (): void => {
    if (timer.current !== null) clearTimeout(timer.current);
    timer.current = null;
  };

  const scheduleSave = useCallback((): void => {
    cancelSave();
    timer.current = setTimeout(() => {
      timer.current = null;
      const parts = scene.current;
      if (!parts || !rt.current || closed.current) return;
      saveScene(cardId, parts, rt.current, storage).catch((err: unknown) =>
        console.warn(`[InkboardCanvas] scene save failed for ${cardId}:`, err),
      );
    }, SAVE_DELAY_MS);
  }, [cardId, storage]);

  const compress = useCallback(
    (files: BoardFiles): void => {
      compressPass(files, examined.current, cb.current.reencode)
        .then((replacements) => {
          if (replacements.length === 0 || closed.current) return;
          try {
            handle.current?.replaceFiles(replacements);
          } catch (err) {
            console.warn('[InkboardCanvas] addFiles replacement failed:', err);
            return;
          }
          const parts = scene.current;
          if (parts) {
            const next = { ...parts.files };
            for (const f of replacements) next[f.id] = f;
            scene.current = { ...parts, files: next };
          }
          scheduleSave();
        })
        .catch((err: unknown) => console.warn('[InkboardCanvas] image compression failed:', err));
    },
    [scheduleSave],
  );

  const onChange = useCallback(
    (elements: readonly BoardElement[], appState: BoardAppState, files: BoardFiles): void => {
      if (closed.current) return;
      scene.current = { elements, appState, files };
      const now = { version: sceneVersionOf(elements), files: filesSignature(files) };
      const before = seen.current;
      seen.current = now;
      // Scrolling and zooming also report changes: only content is saved.
      if (before && (before.version !== now.version || before.files !== now.files)) scheduleSave();
      compress(files);
    },
    [scheduleSave, compress],
  );

  /** Saves and reports the drawing text once, however the editor goes. */
  const finish = useCallback(async (): Promise<void> => {
    if (closed.current) return;
    closed.current = true;
    cancelSave();
    const parts = scene.current;
    if (parts && rt.current) {
      const text = await closeSave(cardId, parts, rt.current, storage);
      cb.current.onDrawingText(text);
    }
  }, [cardId, storage]);

  const close = useCallback(() => {
    void finish().finally(() => cb.current.onClose());
  }, [finish]);

  // Removed without DONE (its card closed or switched beneath it): still saved.
  useEffect(() => () => void finish(), [finish]);

  useEffect(() => {
    const release = claimKeyboard();
    // Capture phase: the whiteboard's own Escape would clear a selection first.
    const onKey = (e: KeyboardEvent): void => {
      if (e.key !== 'Escape' || e.isComposing) return;
      if (!escapeClosesEditor(handle.current?.appState() ?? null)) return;
      e.preventDefault();
      e.stopPropagation();
      close();
    };
    window.addEventListener('keydown', onKey, true);
    return () => {
      window.removeEventListener('keydown', onKey, true);
      release();
    };
  }, [close]);

  const Board = loaded?.rt.Board;
  return createPortal(
    <div className="lum-draw" role="dialog" aria-modal="true" aria-label="Drawing editor" data-card-id={cardId}>
      <header className="lum-draw-top">
        <input
          className="lum-draw-headline"
          type="text"
          aria-label="Card title"
          placeholder="Card title"
          value={props.headline}
          onChange={(e) => props.onHeadline(e.target.value)}
        />
        <button type="button" className="lum-draw-done" title="Save & close (Esc)" onClick={close}>
          DONE
        </button>
      </header>
      <div className="lum-draw-main">
        <NotesPanel
          textHtml={props.textHtml}
          textSize={props.textSize}
          tags={props.tags}
          onTextHtml={props.onTextHtml}
          onTextSize={props.onTextSize}
          onTags={props.onTags}
        />
        <div className="lum-draw-board" data-testid="drawing-board">
          {Board && loaded ? (
            <Board
              initial={loaded.initial}
              onReady={(h) => {
                handle.current = h;
              }}
              onChange={onChange}
              onLinkOpen={(href) => void followCardLink(href)}
            />
          ) : (
            <div className="lum-draw-loading">{failed ? 'The drawing tools could not be loaded.' : 'Loading…'}</div>
          )}
        </div>
      </div>
    </div>,
    document.body,
  );
}
