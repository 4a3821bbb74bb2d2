// One animation-frame loop shared by everything that moves by script; it
// runs only while something listens.

type FrameListener = (dtMs: number) => void;

const listeners = new Set<FrameListener>();
let raf = 0;
let last = 0;

function tick(now: number): void {
  const dt = last ? Math.min(now - last, 100) : 0;
  last = now;
  for (const l of [...listeners]) l(dt);
  raf = listeners.size ? requestAnimationFrame(tick) : 0;
  if (!raf) last = 0;
}

export function onFrame(listener: FrameListener): () => void {
  listeners.add(listener);
  if (!raf) raf = requestAnimationFrame(tick);
  return () => {
    listeners.delete(listener);
  };
}
