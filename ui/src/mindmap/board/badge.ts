// The save badge of an embedded board: what it says, from when the last
// answer came and whether the main window took the map.

export type SaveState = { kind: 'idle' } | { kind: 'saving' } | { kind: 'saved'; at: number } | { kind: 'unanswered' };

export const NOT_SAVED = 'Not saved — main window not answering';
/** Without an answer in this time the badge says so and the board sends again. */
export const ANSWER_TIMEOUT_MS = 2500;

export function ageText(ms: number): string {
  if (ms < 45_000) return 'just now';
  const minutes = Math.round(ms / 60_000);
  if (minutes < 60) return `${Math.max(1, minutes)} min ago`;
  return `${Math.round(ms / 3_600_000)} hr ago`;
}

export function badgeText(name: string, state: SaveState, now: number): string {
  switch (state.kind) {
    case 'saving':
      return `${name} — Saving…`;
    case 'saved':
      return `${name} — Saved ${ageText(now - state.at)}`;
    case 'unanswered':
      return `${name} — ${NOT_SAVED}`;
    default:
      return `${name} — Saved just now`;
  }
}
