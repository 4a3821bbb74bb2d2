// The card editor: front (headline, writing side, divider, drawing snapshot)
// and back (tags, search phrases, alert). It holds the card's fields as its
// own state and writes them all to the record on opening and on every change,
// synchronously, so whatever the window does next finds the record current.

import { useCallback, useEffect, useLayoutEffect, useMemo, useRef, useState, type CSSProperties, type ReactNode } from 'react';
import { CardBack } from './CardBack';
import { cardEdited } from './cardEvents';
import { drawingTextFromSvg, fieldsFromRecord, ratioAt, recordPatch, showsDrawing, showsWriting, stepTextSize, type EditorFields } from './editorState';
import { iconClass } from './icons';
import { TextToolbar } from './TextToolbar';
import { WritingArea, type WritingAreaHandle } from './WritingArea';
import { editorWrite, flush, getOrEmpty, get, type CardMetaAccess } from '../meta';
import { getCardSvgWithLegacyFallback } from '../../storage/blobStore';
import { invalidateSummary } from '../meta';
import { DrawingEditor } from '../drawing/DrawingEditor';
import './cardEditor.css';

export interface CardEditorProps {
  id: string;
  /** The card sits in the staging tray. */
  isOrphan: boolean;
  /** Offered for tray cards only. */
  onPlaceOnGlobe?: () => void;
  onMoveToDifferentGlobe?: () => void;
  onDraftInNewWindow?: () => void;
  autoFocusTitle?: boolean;
  /** Record access; the window's card text store unless a test gives its own. */
  records?: Pick<CardMetaAccess, 'get' | 'getOrEmpty' | 'editorWrite'> & Partial<Pick<CardMetaAccess, 'flush'>>;
  snapshot?: (cardId: string) => string | undefined;
  /** Offered on the back: saves this card as a PDF. */
  onSavePdf?: () => Promise<void>;
  /** Controls of a surrounding overlay, placed on the card before and after its faces. */
  before?: ReactNode;
  after?: ReactNode;
  style?: CSSProperties;
}

const defaultRecords = { get, getOrEmpty, editorWrite, flush };

function svgImage(svg: string): string {
  return `data:image/svg+xml;charset=utf-8,${encodeURIComponent(svg)}`;
}

export function CardEditor({
  id,
  isOrphan,
  onPlaceOnGlobe,
  onMoveToDifferentGlobe,
  onDraftInNewWindow,
  autoFocusTitle = false,
  records = defaultRecords,
  snapshot = getCardSvgWithLegacyFallback,
  onSavePdf,
  before,
  after,
  style,
}: CardEditorProps) {
  const [svg, setSvg] = useState(() => snapshot(id) ?? null);
  const [drawing, setDrawing] = useState(false);
  // Bumped when text edited in the drawing editor must replace the writing area.
  const [textVersion, setTextVersion] = useState(0);
  const textAtDraw = useRef('');
  const [fields, setFields] = useState<EditorFields>(() => fieldsFromRecord(records.getOrEmpty(id), drawingTextFromSvg(svg)));
  const [back, setBack] = useState(false);
  // The back is built on the first flip: most cards are read from the front.
  const [backBuilt, setBackBuilt] = useState(false);
  const latest = useRef(fields);
  const writing = useRef<WritingAreaHandle>(null);
  const title = useRef<HTMLInputElement>(null);
  const body = useRef<HTMLDivElement>(null);

  const write = useCallback(
    (f: EditorFields) => {
      records.editorWrite(id, recordPatch(f));
      cardEdited(id);
    },
    [id, records],
  );

  const update = useCallback(
    (patch: Partial<EditorFields>) => {
      const next = { ...latest.current, ...patch };
      latest.current = next;
      write(next);
      setFields(next);
    },
    [write],
  );

  // The writing area shows its own text: a keystroke only updates the record.
  const onText = useCallback(
    (textHtml: string) => {
      latest.current = { ...latest.current, textHtml };
      write(latest.current);
    },
    [write],
  );

  // Opening writes the record once (and so refreshes its update time);
  // closing stores it without waiting for the delayed write.
  useEffect(() => {
    write(latest.current);
    return () => {
      records.flush?.().catch((err: unknown) => console.warn('[card] flush on close failed:', err));
    };
  }, [write, records]);

  useLayoutEffect(() => {
    if (!autoFocusTitle) return;
    let touched = false;
    const mark = (): void => {
      touched = true;
    };
    // A slow first frame may come after the user started typing: leave the caret alone then.
    const focusStart = (): void => {
      const el = title.current;
      if (!el || touched) return;
      el.focus();
      el.setSelectionRange(0, 0);
    };
    const frame = requestAnimationFrame(focusStart);
    const again = setTimeout(() => {
      if (document.activeElement !== title.current) focusStart();
    }, 250);
    window.addEventListener('keydown', mark, true);
    window.addEventListener('pointerdown', mark, true);
    return () => {
      cancelAnimationFrame(frame);
      clearTimeout(again);
      window.removeEventListener('keydown', mark, true);
      window.removeEventListener('pointerdown', mark, true);
    };
  }, [autoFocusTitle]);

  const commitArea = useCallback(() => writing.current?.commit(), []);

  const startDrag = (e: React.PointerEvent): void => {
    e.preventDefault();
    const el = body.current;
    if (!el) return;
    const rect = el.getBoundingClientRect();
    const root = document.documentElement;
    const before = root.style.cursor;
    root.style.cursor = 'ew-resize';
    const move = (ev: PointerEvent): void => update({ textPanelRatio: ratioAt(ev.clientX, rect.left, rect.width) });
    const end = (): void => {
      root.style.cursor = before;
      window.removeEventListener('pointermove', move);
      window.removeEventListener('pointerup', end);
      window.removeEventListener('pointercancel', end);
    };
    window.addEventListener('pointermove', move);
    window.addEventListener('pointerup', end);
    window.addEventListener('pointercancel', end);
  };

  const flipToBack = (): void => {
    if (backBuilt) {
      setBack(true);
      return;
    }
    setBackBuilt(true);
    // One frame hidden first, so the new face fades in like every later flip.
    requestAnimationFrame(() => setBack(true));
  };

  const openDrawing = (): void => {
    commitArea();
    textAtDraw.current = latest.current.textHtml;
    setDrawing(true);
  };

  const closeDrawing = (): void => {
    setDrawing(false);
    setSvg(snapshot(id) ?? null);
    invalidateSummary(id);
    if (latest.current.textHtml !== textAtDraw.current) setTextVersion((v) => v + 1);
  };

  const ratio = fields.textPanelRatio;
  const image = useMemo(() => (svg ? svgImage(svg) : null), [svg]);

  return (
    <div className="lum-card" data-card-id={id} style={style}>
      {before}
      <section className={`lum-card-face lum-card-front${back ? ' is-hidden' : ''}`} aria-label="Card front" aria-hidden={back}>
        <div className="lum-card-headline-bar">
          <input
            ref={title}
            className="lum-card-headline"
            type="text"
            aria-label="Headline"
            placeholder="Untitled"
            value={fields.headline}
            onChange={(e) => update({ headline: e.target.value })}
          />
          <button type="button" className="lum-card-text-btn lum-card-draw" title="Draw" onClick={openDrawing}>
            Draw
          </button>
          {onDraftInNewWindow && (
            <button
              type="button"
              className={`lum-card-round ${iconClass('new-window')}`}
              title="Draft in new window"
              aria-label="Draft in new window"
              onClick={() => {
                // The area's last keystroke is in the record before the hand-off.
                commitArea();
                write(latest.current);
                onDraftInNewWindow();
              }}
            />
          )}
          <button type="button" className={`lum-card-round ${iconClass('flip')}`} title="Flip to back" aria-label="Flip to back" onClick={flipToBack} />
        </div>
        <div className="lum-card-body" ref={body}>
          {showsWriting(ratio) && (
            <div className="lum-card-writing-side" style={{ flexBasis: `${ratio * 100}%` }}>
              <TextToolbar
                textSize={fields.textSize}
                area={() => writing.current?.element() ?? null}
                onEdited={commitArea}
                onTextSizeStep={(by) => update({ textSize: stepTextSize(latest.current.textSize, by) })}
              />
              <WritingArea ref={writing} html={latest.current.textHtml} version={textVersion} textSize={fields.textSize} onChange={onText} />
            </div>
          )}
          <div
            className="lum-card-divider"
            role="separator"
            aria-orientation="vertical"
            title="Drag to resize text vs drawing"
            onPointerDown={startDrag}
          />
          {showsDrawing(ratio) && (
            <div className="lum-card-drawing-side" style={{ flexBasis: `${(1 - ratio) * 100}%` }}>
              {image ? <img className="lum-card-snapshot" src={image} alt="Drawing" onClick={openDrawing} /> : 'No drawing yet'}
            </div>
          )}
        </div>
        {isOrphan && onPlaceOnGlobe && (
          <button
            type="button"
            className="lum-card-add-globe"
            title="Close editor — then drag this card onto a globe to place it"
            onClick={onPlaceOnGlobe}
          >
            Add to Globe
          </button>
        )}
      </section>
      {backBuilt && (
        <section className={`lum-card-face lum-card-back${back ? '' : ' is-hidden'}`} aria-label="Card back" aria-hidden={!back}>
          <CardBack
            fields={fields}
            record={records.get(id)}
            onChange={update}
            onFlip={() => setBack(false)}
            onMoveToDifferentGlobe={isOrphan ? undefined : onMoveToDifferentGlobe}
            onSavePdf={onSavePdf}
          />
        </section>
      )}
      {drawing && (
        <DrawingEditor
          cardId={id}
          headline={fields.headline}
          onHeadline={(headline) => update({ headline })}
          textHtml={latest.current.textHtml}
          onTextHtml={onText}
          textSize={fields.textSize}
          onTextSize={(textSize) => update({ textSize })}
          tags={fields.tags}
          onTags={(tags) => update({ tags })}
          onDrawingText={(drawingText) => update({ drawingText })}
          onClose={closeDrawing}
        />
      )}
      {after}
    </div>
  );
}
