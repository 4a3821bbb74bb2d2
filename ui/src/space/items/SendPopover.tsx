// SEND: copies a globe or cube into another universe or into this gallery.

import { useCallback, useEffect, useRef, useState } from 'react';
import { useDismiss } from './usePopover';

export interface UniverseRow {
  id: string;
  name: string;
  colour: string;
}

export interface SendPopoverProps {
  kind: 'globe' | 'cube';
  universes: readonly UniverseRow[];
  /** Resolves to the target universe's name, or null on failure. */
  onSend?(universeId: string): Promise<string | null>;
  /** Resolves to the copy's title, or null on failure. */
  onCopy?(): Promise<string | null>;
}

export const SENT_CLOSE_MS = 1600;

export function SendPopover({ kind, universes, onSend, onCopy }: SendPopoverProps) {
  const [open, setOpen] = useState(false);
  const [busy, setBusy] = useState(false);
  const [done, setDone] = useState<string | null>(null);
  const ref = useRef<HTMLDivElement>(null);
  const running = useRef(false);
  const close = useCallback(() => {
    setOpen(false);
    setDone(null);
  }, []);
  useDismiss(open, ref, close);

  useEffect(() => {
    if (done === null) return;
    const t = window.setTimeout(close, SENT_CLOSE_MS);
    return () => window.clearTimeout(t);
  }, [done, close]);

  const run = async (action: () => Promise<string | null>, text: (result: string) => string) => {
    if (running.current) return;
    running.current = true;
    setBusy(true);
    try {
      const result = await action();
      if (result !== null) setDone(text(result));
    } catch {
      // The operation logs its own failure; the rows become usable again.
    } finally {
      running.current = false;
      setBusy(false);
    }
  };

  const noun = kind === 'globe' ? 'globe' : 'cube';
  const rows = onSend ? universes : [];
  return (
    <div className="lum-send" ref={ref}>
      <button
        type="button"
        className={`lum-control${open ? ' is-active' : ''}`}
        title={`Send a copy of this ${noun} to another universe`}
        aria-label={`Send ${noun}`}
        onClick={() => (open ? close() : setOpen(true))}
      >
        SEND
      </button>
      {open && (
        <div className="lum-popover lum-send__popover" role="dialog">
          {done !== null ? (
            <div className="lum-send__done">
              <span aria-hidden>✓</span> {done}
            </div>
          ) : (
            <>
              <div className="lum-send__heading">
                Send a <b>copy</b> to…
              </div>
              {rows.length === 0 && !onCopy && <div className="lum-send__empty">No other universes — create one first.</div>}
              {rows.map((u) => (
                <button
                  key={u.id}
                  type="button"
                  className="lum-send__row"
                  disabled={busy}
                  onClick={() => onSend && run(() => onSend(u.id), (name) => `Sent to “${name}”`)}
                >
                  <span className="lum-send__dot" style={{ background: u.colour }} />
                  {u.name}
                </button>
              ))}
              {onCopy && (
                <button type="button" className="lum-send__row" disabled={busy} onClick={() => run(onCopy, (title) => `Copied to gallery as “${title}”`)}>
                  <span className="lum-send__glyph">⊕</span>
                  Copy to Gallery
                </button>
              )}
            </>
          )}
        </div>
      )}
    </div>
  );
}
