// What this window knows about its place among the universes: the universe it
// was loaded with (the only one its full saves may write), how it talks to the
// user, and how it reloads. Tests replace the actions.

let windowUniverseId: string | null = null;

export function setWindowUniverseId(id: string | null): void {
  windowUniverseId = id;
}

/** The universe this window was loaded with; null before start-up settled it. */
export function getWindowUniverseId(): string | null {
  return windowUniverseId;
}

export const LEFT_BEHIND_TEXT =
  'This window’s universe is no longer the active one (another window switched), so its edits could not be saved. Reload this window.';

export interface WindowActions {
  alert(text: string): void;
  confirm(text: string): boolean;
  reload(): void;
}

const browserActions: WindowActions = {
  alert: (text) => window.alert(text),
  confirm: (text) => window.confirm(text),
  reload: () => window.location.reload(),
};

let actions: WindowActions = browserActions;

export function windowActions(): WindowActions {
  return actions;
}

/** Replaces some actions (tests); omitted ones return to the browser's own. */
export function setWindowActions(next: Partial<WindowActions>): void {
  actions = { ...browserActions, ...next };
}

// Listeners for "the universe list changed" (the Index reloads its metas).
const listListeners = new Set<() => void>();

export function onUniverseListChanged(listener: () => void): () => void {
  listListeners.add(listener);
  return () => listListeners.delete(listener);
}

export function notifyUniverseListChanged(): void {
  for (const l of [...listListeners]) {
    try {
      l();
    } catch (err) {
      console.warn('[universes] list listener failed:', err);
    }
  }
}

export function errorText(err: unknown): string {
  if (err instanceof Error) return err.message;
  // DOMExceptions are not Errors in every engine.
  const message = (err as { message?: unknown } | null)?.message;
  if (typeof message === 'string' && message !== '') return message;
  return String(err);
}
