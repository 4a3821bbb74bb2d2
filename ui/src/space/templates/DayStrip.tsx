// "Today": an hour ruler from 6 am to 10 pm with a NOW line.

import { useEffect, useState } from 'react';
import { FIRST_HOUR, hourFraction, hourLabel, LAST_HOUR, nowFraction } from './dayStrip';

const HOURS = Array.from({ length: LAST_HOUR - FIRST_HOUR + 1 }, (_, i) => FIRST_HOUR + i);
const NOW_EVERY_MS = 30_000;

export function DayStrip({ now = () => new Date() }: { now?: () => Date }) {
  const [at, setAt] = useState(now);
  useEffect(() => {
    const id = window.setInterval(() => setAt(now()), NOW_EVERY_MS);
    return () => window.clearInterval(id);
  }, [now]);
  const line = nowFraction(at);
  const pct = (f: number) => `${(f * 100).toFixed(3)}%`;
  return (
    <div className="lum-template__body lum-daystrip">
      <div className="lum-daystrip__ruler">
        {HOURS.map((h) => {
          const l = hourLabel(h);
          return (
            <div key={h}>
              <div className="lum-daystrip__tick is-major" style={{ top: pct(hourFraction(h)) }} />
              <div className="lum-daystrip__label" style={{ top: pct(hourFraction(h)) }}>
                <b>{l.hour}</b>
                {l.half}
              </div>
              {h < LAST_HOUR &&
                [0.25, 0.5, 0.75].map((q) => <div key={q} className="lum-daystrip__tick" style={{ top: pct(hourFraction(h + q)) }} />)}
            </div>
          );
        })}
        {line !== null && (
          <div className="lum-daystrip__now" data-now style={{ top: pct(line) }}>
            NOW
          </div>
        )}
      </div>
    </div>
  );
}
