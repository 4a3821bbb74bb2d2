// Today's local date, kept current across midnight. One long timeout to
// midnight fires late or never after the machine sleeps, so this checks
// once a minute and whenever the window regains focus or becomes visible.

import { useEffect, useState } from 'react';
import { dateOfMs, sameDate, type LocalDate } from './dates';

export const DATE_CHECK_MS = 60_000;

/** Calls `onChange` whenever the local date differs from the last one seen. */
export function watchLocalDate(now: () => number, onChange: (today: LocalDate) => void): () => void {
  let last = dateOfMs(now());
  const check = (): void => {
    const today = dateOfMs(now());
    if (sameDate(today, last)) return;
    last = today;
    onChange(today);
  };
  const onVisible = (): void => {
    if (document.visibilityState === 'visible') check();
  };
  const timer = window.setInterval(check, DATE_CHECK_MS);
  window.addEventListener('focus', check);
  document.addEventListener('visibilitychange', onVisible);
  return () => {
    window.clearInterval(timer);
    window.removeEventListener('focus', check);
    document.removeEventListener('visibilitychange', onVisible);
  };
}

export function useToday(now: () => number = Date.now): LocalDate {
  const [today, setToday] = useState(() => dateOfMs(now()));
  useEffect(() => {
    setToday((t) => (sameDate(t, dateOfMs(now())) ? t : dateOfMs(now())));
    return watchLocalDate(now, setToday);
  }, [now]);
  return today;
}
