// PRESENT: the full button with its headline popover (focused globe and cube
// views) and the compact one of the card index rows.

import { useCallback, useEffect, useRef, useState, type KeyboardEvent } from 'react';
import { useDismiss } from '../space/items/usePopover';
import { PRESENT_HEADLINE_MAX } from '../space/state/limits';
import type { PresentHeadline, PresentHeadlineColor } from '../space/state/types';
import { HEADLINE_COLORS } from './payload';
import './present.css';

export const LAUNCH_COOLDOWN_MS = 800;

export type PresentKind = 'globe' | 'cube';

/** Runs a launch at most once at a time; busy until 800 ms after it ends. */
export function useLaunch(launch: () => Promise<void>): { busy: boolean; run(): void } {
  const [busy, setBusy] = useState(false);
  const running = useRef(false);
  const timer = useRef<number | null>(null);
  useEffect(
    () => () => {
      if (timer.current !== null) window.clearTimeout(timer.current);
    },
    [],
  );
  const run = useCallback(() => {
    if (running.current) return;
    running.current = true;
    setBusy(true);
    void launch()
      .catch((err) => console.warn('[presenter] the presentation did not open:', err))
      .finally(() => {
        timer.current = window.setTimeout(() => {
          running.current = false;
          timer.current = null;
          setBusy(false);
        }, LAUNCH_COOLDOWN_MS);
      });
  }, [launch]);
  return { busy, run };
}

function CubeGlyph() {
  return (
    <svg className="lum-present__glyph" viewBox="0 0 16 16" width="13" height="13" aria-hidden="true">
      <path d="M8 1.5 14 4.8v6.4L8 14.5 2 11.2V4.8Z M2 4.8 8 8l6-3.2 M8 8v6.5" fill="none" stroke="currentColor" strokeWidth="1.3" strokeLinejoin="round" />
    </svg>
  );
}

export interface PresentButtonProps {
  kind: PresentKind;
  cardCount: number;
  headline: PresentHeadline | undefined;
  /** Remembers the headline on the globe or cube. */
  onHeadlineChange(headline: PresentHeadline): void;
  /** Presents with this headline; rejects when nothing opened. */
  onPresent(headline: PresentHeadline): Promise<void>;
}

export function PresentButton(p: PresentButtonProps) {
  const [open, setOpen] = useState(false);
  const [text, setText] = useState('');
  const [color, setColor] = useState<PresentHeadlineColor>('white');
  const ref = useRef<HTMLDivElement>(null);
  const close = useCallback(() => setOpen(false), []);
  useDismiss(open, ref, close);
  const pending = useRef<PresentHeadline>({ text: '', color: 'white' });
  const { onPresent } = p;
  const { busy, run } = useLaunch(useCallback(() => onPresent(pending.current), [onPresent]));
  const empty = p.cardCount === 0;

  const toggle = () => {
    if (open) return close();
    setText(p.headline?.text ?? '');
    setColor(p.headline?.color ?? 'white');
    setOpen(true);
  };
  const present = () => {
    const headline = { text: text.trim(), color };
    pending.current = headline;
    p.onHeadlineChange(headline);
    setOpen(false);
    run();
  };
  const onKey = (e: KeyboardEvent<HTMLInputElement>) => {
    if (e.key === 'Enter') {
      e.preventDefault();
      present();
    }
  };

  return (
    <div className="lum-present" ref={ref}>
      <button
        type="button"
        className={`lum-control${open ? ' is-active' : ''}`}
        title={empty ? 'No cards to present yet' : p.kind === 'globe' ? 'Present this globe on a cube (opens its own window)' : 'Present this cube (opens its own window)'}
        disabled={empty || busy}
        onClick={toggle}
      >
        <CubeGlyph /> PRESENT
      </button>
      {open && (
        <div className="lum-popover lum-present__popover" role="dialog" aria-label={`Present this ${p.kind}`}>
          <label className="lum-present__line" htmlFor="lum-present-headline">
            Headline — floats in space (optional)
          </label>
          <input
            id="lum-present-headline"
            className="lum-present__field"
            type="text"
            placeholder="No headline"
            maxLength={PRESENT_HEADLINE_MAX}
            value={text}
            autoFocus
            onChange={(e) => setText(e.target.value)}
            onKeyDown={onKey}
          />
          <div className="lum-present__colours" role="radiogroup" aria-label="Headline colour">
            {HEADLINE_COLORS.map((c) => (
              <button
                key={c}
                type="button"
                role="radio"
                aria-checked={color === c}
                aria-label={`${c} headline`}
                className={`lum-present__colour lum-present__colour--${c}${color === c ? ' is-active' : ''}`}
                onClick={() => setColor(c)}
              />
            ))}
          </div>
          <button type="button" className="lum-present__go" onClick={present}>
            Present ▸
          </button>
        </div>
      )}
    </div>
  );
}

export interface CompactPresentButtonProps {
  cardCount: number;
  onPresent(): Promise<void>;
}

export function CompactPresentButton(p: CompactPresentButtonProps) {
  const { busy, run } = useLaunch(p.onPresent);
  const n = p.cardCount;
  return (
    <button
      type="button"
      className="lum-present-compact"
      title={n === 0 ? 'No cards to present yet' : `Present ${n} ${n === 1 ? 'card' : 'cards'} on a cube`}
      disabled={n === 0 || busy}
      onClick={run}
    >
      Present
    </button>
  );
}
