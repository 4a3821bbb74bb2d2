// What other parts of the window hear from the card editor: a card's record
// was written (alert rings and the alert tray drop their cached state), and
// drawing writes still on their way to the database.

type Listener = (cardId: string) => void;
const edited = new Set<Listener>();

export function onCardEdited(listener: Listener): () => void {
  edited.add(listener);
  return () => edited.delete(listener);
}

export function cardEdited(cardId: string): void {
  for (const l of [...edited]) l(cardId);
}

const pendingBlobWrites = new Set<Promise<unknown>>();

/** Drawing and snapshot writes register here so a hand-off to another window can wait for them. */
export function trackCardBlobWrite<T>(write: Promise<T>): Promise<T> {
  pendingBlobWrites.add(write);
  const done = (): void => {
    pendingBlobWrites.delete(write);
  };
  write.then(done, done);
  return write;
}

/** Settles once every drawing write started so far has finished, whatever its outcome. */
export async function cardBlobWritesSettled(): Promise<void> {
  await Promise.allSettled([...pendingBlobWrites]);
}

/**
 * Stores pending card text when the window hides or goes away: the delayed
 * write would otherwise lose the last 600 ms of typing on a reload or close.
 */
export function installCardTextLifecycleFlush(flush: () => Promise<void>, win: Window = window): () => void {
  const save = (): void => {
    flush().catch((err: unknown) => console.warn('[card] flush on leaving failed:', err));
  };
  const onVisibility = (): void => {
    if (win.document.visibilityState === 'hidden') save();
  };
  win.addEventListener('pagehide', save);
  win.addEventListener('beforeunload', save);
  win.document.addEventListener('visibilitychange', onVisibility);
  return () => {
    win.removeEventListener('pagehide', save);
    win.removeEventListener('beforeunload', save);
    win.document.removeEventListener('visibilitychange', onVisibility);
  };
}
