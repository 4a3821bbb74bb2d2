// The countdown timer face: a black disc with the time left, its on/off
// switch and the "Set" panel.

import { useEffect, useState, type PointerEvent as ReactPointerEvent } from 'react';
import type { TimerFields } from '../state/ops';
import type { Template } from '../state/types';
import {
  formatRemaining,
  isFlashing,
  remainingSec,
  setFields,
  silentAlarm,
  splitTotal,
  switchDisabled,
  switchFields,
  timerFontSize,
  timerPhase,
  totalOf,
  type TimerAlarm,
} from './timerRules';

const stop = (e: ReactPointerEvent) => e.stopPropagation();

function reducedMotion(): boolean {
  return typeof window.matchMedia === 'function' && window.matchMedia('(prefers-reduced-motion: reduce)').matches;
}

export interface TimerProps {
  t: Template;
  now?: () => number;
  alarm?: TimerAlarm;
  onPress(e: ReactPointerEvent): void;
  onTimer(fields: TimerFields): void;
}

export function TimerFace({ t, now = Date.now, alarm = silentAlarm, onPress, onTimer }: TimerProps) {
  const [at, setAt] = useState(now);
  const [setting, setSetting] = useState(false);
  const phase = timerPhase(t, at);
  const flashing = isFlashing(t, at);
  useEffect(() => {
    setAt(now());
    if (!(phase === 'running' || flashing)) return;
    const id = window.setInterval(() => setAt(now()), 500);
    return () => window.clearInterval(id);
    // The phase and flashing decide whether to tick; the template's fields restart it.
  }, [phase, flashing, t.timerEndAt, t.timerRemainingSec, t.timerTotalSec, now]);

  const d = Math.min(t.w, t.h);
  const sec = remainingSec(t, at);
  const red = flashing && (reducedMotion() || Math.floor(at / 500) % 2 === 0);
  const toggle = () => {
    alarm.resume();
    const n = now();
    if (timerPhase(t, n) === 'finished') alarm.stop(t.id);
    const f = switchFields(t, n);
    if (f) onTimer(f);
  };
  return (
    <>
      <div className="lum-template__disc lum-timer" data-timer style={{ width: d, height: d }} onPointerDown={onPress}>
        <span className="lum-timer__digits" data-timer-digits style={{ fontSize: timerFontSize(d, sec), color: red ? '#e63329' : '#ffffff' }}>
          {formatRemaining(sec)}
        </span>
      </div>
      <div className="lum-timer__controls" style={{ top: d + 6 }} onPointerDown={stop}>
        <button
          type="button"
          className="lum-chip"
          onClick={() => {
            alarm.resume();
            setSetting((v) => !v);
          }}
        >
          Set
        </button>
        <button
          type="button"
          role="switch"
          aria-checked={phase === 'running'}
          className={`lum-timer__switch${phase === 'running' ? ' is-on' : ''}`}
          title={phase === 'running' ? 'Pause' : 'Start'}
          disabled={switchDisabled(t, at)}
          onClick={toggle}
        />
      </div>
      {setting && (
        <TimerSetPanel
          total={totalOf(t)}
          top={d + 40}
          onSet={(h, m, s) => {
            onTimer(setFields(h, m, s));
            setSetting(false);
          }}
        />
      )}
    </>
  );
}

function TimerSetPanel({ total, top, onSet }: { total: number; top: number; onSet(h: string, m: string, s: string): void }) {
  const start = splitTotal(total);
  const [h, setH] = useState(String(start.h));
  const [m, setM] = useState(String(start.m));
  const [s, setS] = useState(String(start.s));
  const field = (label: string, value: string, set: (v: string) => void, max: number) => (
    <label className="lum-timer__field">
      <input type="number" min={0} max={max} value={value} aria-label={label} onChange={(e) => set(e.currentTarget.value)} onKeyDown={(e) => e.stopPropagation()} />
      <span>{label}</span>
    </label>
  );
  return (
    <div className="lum-timer__set" style={{ top }} onPointerDown={stop}>
      {field('h', h, setH, 10)}
      {field('m', m, setM, 59)}
      {field('s', s, setS, 59)}
      <button type="button" className="lum-chip" aria-label="Set timer" onClick={() => onSet(h, m, s)}>
        ✓
      </button>
    </div>
  );
}
