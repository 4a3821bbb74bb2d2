// One clock for every running timer face. Each face ticking on its own
// interval redraws something in a different frame every time; ten timers
// would jolt ten frames a second during a drag. On one clock, aligned to the
// wall clock's half seconds, they all change in the same frame.

export const TIMER_TICK_MS = 500;

const listeners = new Set<() => void>();
let pending = 0;

function schedule(): void {
  pending = window.setTimeout(fire, TIMER_TICK_MS - (Date.now() % TIMER_TICK_MS));
}

function fire(): void {
  pending = 0;
  for (const l of [...listeners]) l();
  if (listeners.size && !pending) schedule();
}

/** Calls `listener` on every half-second mark of the wall clock until the returned function is called. */
export function onTimerTick(listener: () => void): () => void {
  listeners.add(listener);
  if (!pending) schedule();
  return () => {
    listeners.delete(listener);
    if (!listeners.size && pending) {
      window.clearTimeout(pending);
      pending = 0;
    }
  };
}
