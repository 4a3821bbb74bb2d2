// A sign: its text in the display face, the hover pill of controls and the
// in-place text editor.

import { memo, useEffect, useRef, useState, type KeyboardEvent, type PointerEvent as ReactPointerEvent } from 'react';
import type { ThemeMode } from '../state/colours';
import { onSignColorChange, onSignDelete, onSignEdit, onSignLayerToggle } from '../state/ops';
import type { AppState, Sign, SignColor } from '../state/types';
import { numOr } from '../templates/fields';
import { takeNewSign } from './newSigns';

export type HandleName = 'body' | 'corner';
type Press = (handle: HandleName, e: ReactPointerEvent) => void;
type Apply = (op: (s: AppState) => AppState) => void;

export const SIGN_RED = '#d92d20';
const LINGER_MS = 400;

export function signColour(sign: Sign, mode: ThemeMode): string {
  const c = sign.color ?? (sign.accent ? 'red' : 'default');
  if (c === 'red') return SIGN_RED;
  if (c === 'gray') return mode === 'space' ? '#a0a4ae' : '#5a5e68';
  return mode === 'space' ? '#FFFFFF' : '#15171C';
}

export function signLineHeight(size: number): number {
  return size >= 48 ? 0.95 : size >= 28 ? 1.08 : 1.2;
}

export function signSize(sign: Sign): number {
  const s = numOr(sign.size, 56);
  return s > 0 ? s : 56;
}

const SWATCHES: { color: SignColor; title: string; swatch: (mode: ThemeMode) => string }[] = [
  { color: 'default', title: 'Default — white in space mode, black in paper mode', swatch: (m) => (m === 'space' ? '#FFFFFF' : '#15171C') },
  { color: 'red', title: `Brand red (${SIGN_RED})`, swatch: () => SIGN_RED },
  { color: 'gray', title: 'Gray', swatch: (m) => (m === 'space' ? '#a0a4ae' : '#5a5e68') },
];

const stop = (e: ReactPointerEvent) => e.stopPropagation();

export const SignView = memo(function SignView({ sign, mode, onPress, onApply }: { sign: Sign; mode: ThemeMode; onPress: Press; onApply?: Apply }) {
  const [editing, setEditing] = useState(() => takeNewSign(sign.id));
  const [hover, setHover] = useState(false);
  const linger = useRef(0);
  const id = sign.id;
  const size = signSize(sign);
  const colour = signColour(sign, mode);

  useEffect(() => () => window.clearTimeout(linger.current), []);

  const enter = () => {
    window.clearTimeout(linger.current);
    setHover(true);
  };
  const leave = () => {
    window.clearTimeout(linger.current);
    linger.current = window.setTimeout(() => setHover(false), LINGER_MS);
  };

  const commit = (text: string) => {
    setEditing(false);
    onApply?.((s) => onSignEdit(s, id, text));
  };

  return (
    <div className={`lum-sign${editing ? ' is-editing' : ''}`} data-body data-sign={id} onPointerEnter={enter} onPointerLeave={leave} onPointerDown={(e) => !editing && onPress('body', e)}>
      {editing ? (
        <SignEditor sign={sign} size={size} colour={colour} onCommit={commit} onCancel={() => setEditing(false)} />
      ) : (
        <div className="lum-sign__text" style={{ fontSize: size, lineHeight: signLineHeight(size), color: colour }}>
          {sign.text === '' ? 'NEW SIGN' : sign.text}
        </div>
      )}
      {hover && !editing && onApply && (
        <div className="lum-sign__pill" onPointerDown={stop} data-sign-controls>
          <button type="button" title="Edit text" onClick={() => setEditing(true)}>
            EDIT
          </button>
          <button type="button" title={sign.inFront ? 'Move behind globes' : 'Bring in front of globes'} onClick={() => onApply((s) => onSignLayerToggle(s, id))}>
            {sign.inFront ? 'BACK' : 'FRONT'}
          </button>
          {SWATCHES.map((w) => (
            <button
              key={w.color}
              type="button"
              className="lum-sign__swatch"
              title={w.title}
              aria-label={w.title}
              style={{ background: w.swatch(mode) }}
              onClick={() => onApply((s) => onSignColorChange(s, id, w.color))}
            />
          ))}
          <button type="button" title="Delete sign" onClick={() => onApply((s) => onSignDelete(s, id))}>
            ✕
          </button>
        </div>
      )}
      {!editing && <div className="lum-resize" title="Drag to resize" data-handle="corner" onPointerDown={(e) => onPress('corner', e)} />}
    </div>
  );
});

function SignEditor({ sign, size, colour, onCommit, onCancel }: { sign: Sign; size: number; colour: string; onCommit(text: string): void; onCancel(): void }) {
  const ref = useRef<HTMLTextAreaElement>(null);
  const done = useRef(false);
  useEffect(() => {
    const el = ref.current;
    if (!el) return;
    el.focus();
    el.select();
  }, []);
  const finish = (text: string | null) => {
    if (done.current) return;
    done.current = true;
    if (text === null) onCancel();
    else onCommit(text);
  };
  const key = (e: KeyboardEvent<HTMLTextAreaElement>) => {
    e.stopPropagation();
    if (e.key === 'Escape') {
      e.preventDefault();
      finish(null);
    } else if (e.key === 'Enter' && (e.metaKey || e.ctrlKey)) {
      e.preventDefault();
      finish(e.currentTarget.value);
    }
  };
  const lines = sign.text.split('\n');
  return (
    <textarea
      ref={ref}
      className="lum-sign__field"
      aria-label="Sign text"
      defaultValue={sign.text}
      rows={Math.max(1, lines.length)}
      cols={Math.max(4, ...lines.map((l) => l.length))}
      spellCheck={false}
      style={{ fontSize: size, lineHeight: signLineHeight(size), color: colour }}
      onPointerDown={stop}
      onKeyDown={key}
      onBlur={(e) => finish(e.currentTarget.value)}
    />
  );
}
