// "Pop!": a neon circle with loud text, edited in place; its colour panel
// shows while it is selected.

import { useEffect, useRef, useState, type KeyboardEvent, type PointerEvent as ReactPointerEvent } from 'react';
import { normaliseHexInput, POP_FILLS } from '../state/colours';
import type { PopTextColor, Template } from '../state/types';
import { popFillOf, popFontSize, popTextColourOf } from './fields';

const TEXT_COLOURS: readonly PopTextColor[] = ['black', 'white', 'grey', 'red'];
const stop = (e: ReactPointerEvent) => e.stopPropagation();

export interface PopProps {
  t: Template;
  selected: boolean;
  onPress(e: ReactPointerEvent): void;
  onText(text: string): void;
  onFill(hex: string): void;
  onTextColour(name: PopTextColor): void;
}

export function Pop({ t, selected, onPress, onText, onFill, onTextColour }: PopProps) {
  const [editing, setEditing] = useState(false);
  const fill = popFillOf(t);
  const size = popFontSize(t.w);
  return (
    <>
      <div
        className="lum-template__disc lum-pop"
        data-pop
        title="Drag to move · double-click for text"
        style={{ background: fill, color: popTextColourOf(t), fontSize: size }}
        onPointerDown={editing ? stop : onPress}
        onDoubleClick={() => setEditing(true)}
      >
        {editing ? (
          <PopField
            text={t.popText ?? ''}
            onDone={(v) => {
              setEditing(false);
              if (v !== null) onText(v.trim());
            }}
          />
        ) : (
          <span className="lum-pop__text">{t.popText ?? ''}</span>
        )}
      </div>
      {selected && !editing && <PopPanel fill={fill} textColour={t.popTextColor} onFill={onFill} onTextColour={onTextColour} />}
    </>
  );
}

function PopField({ text, onDone }: { text: string; onDone(v: string | null): void }) {
  const ref = useRef<HTMLTextAreaElement>(null);
  const done = useRef(false);
  useEffect(() => {
    ref.current?.focus();
    ref.current?.select();
  }, []);
  const finish = (v: string | null) => {
    if (done.current) return;
    done.current = true;
    onDone(v);
  };
  const key = (e: KeyboardEvent<HTMLTextAreaElement>) => {
    e.stopPropagation();
    if (e.key === 'Escape') {
      e.preventDefault();
      finish(null);
    } else if (e.key === 'Enter' && !e.shiftKey) {
      e.preventDefault();
      finish(e.currentTarget.value);
    }
  };
  return (
    <textarea
      ref={ref}
      className="lum-pop__field"
      defaultValue={text}
      placeholder="Say it loud…"
      aria-label="Pop text"
      onPointerDown={stop}
      onKeyDown={key}
      onBlur={(e) => finish(e.currentTarget.value)}
    />
  );
}

function PopPanel({ fill, textColour, onFill, onTextColour }: { fill: string; textColour?: PopTextColor; onFill(hex: string): void; onTextColour(n: PopTextColor): void }) {
  const [hex, setHex] = useState(fill);
  useEffect(() => setHex(fill), [fill]);
  const apply = () => {
    const v = normaliseHexInput(hex);
    if (v === null) setHex(fill);
    else {
      onFill(v);
      setHex(popFillOf({ popFill: v } as Template));
    }
  };
  return (
    <div className="lum-pop__panel" aria-label="Pop! colors" role="group" onPointerDown={stop}>
      <div className="lum-pop__row">
        <span>Fill</span>
        {POP_FILLS.map((f) => (
          <button
            key={f.hex}
            type="button"
            className={`lum-pop__swatch${f.hex === fill ? ' is-on' : ''}`}
            title={f.name}
            aria-label={`Fill: ${f.name}`}
            style={{ background: f.hex }}
            onClick={() => onFill(f.hex)}
          />
        ))}
        <input
          type="text"
          className="lum-pop__hex"
          value={hex}
          maxLength={7}
          aria-label="Custom fill hex (#RGB or #RRGGBB)"
          title="Custom hex — #RGB or #RRGGBB"
          onChange={(e) => setHex(e.currentTarget.value)}
          onBlur={apply}
          onKeyDown={(e) => {
            e.stopPropagation();
            if (e.key === 'Enter') apply();
            else if (e.key === 'Escape') setHex(fill);
          }}
        />
      </div>
      <div className="lum-pop__row">
        <span>Text</span>
        {TEXT_COLOURS.map((n) => (
          <button
            key={n}
            type="button"
            className={`lum-pop__swatch lum-pop__swatch--${n}${(textColour ?? 'black') === n ? ' is-on' : ''}`}
            title={`Text: ${n}`}
            aria-label={`Text color: ${n}`}
            onClick={() => onTextColour(n)}
          />
        ))}
      </div>
    </div>
  );
}
