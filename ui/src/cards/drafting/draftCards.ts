// Cards of a drafting window: their ids, and handing each one to the main
// window of its universe through the pending orphans queue and the cards
// channel.

import { CHANNEL_CARDS } from '../../storage/keys';
import { cardIdOf, readPendingOrphanQueue, writePendingOrphanQueue } from '../../storage/cardTextStore/pendingOrphans';

const base36 = (n: number): string => Math.floor(n).toString(36);

export function makeDraftCardId(now: () => number = Date.now, random: () => number = Math.random): string {
  let r = '';
  while (r.length < 6) r += (random().toString(36).split('.')[1] ?? '0').slice(0, 6 - r.length);
  return `c-draft-${base36(now())}-${r}`;
}

/** Adds the pair to the queue unless it is there already. Throws when the queue cannot be written. */
export function queueDraftedCard(universeId: string, cardId: string): void {
  const entries = readPendingOrphanQueue() ?? [];
  const present = entries.some(
    (e) => cardIdOf(e) === cardId && (e as { universeId?: unknown }).universeId === universeId,
  );
  if (!present) writePendingOrphanQueue([...entries, { universeId, cardId }]);
}

export function announceDraftedCard(universeId: string, cardId: string): void {
  try {
    const channel = new BroadcastChannel(CHANNEL_CARDS);
    channel.postMessage({ type: 'draft-card-added', cardId, universeId });
    channel.close();
  } catch {
    /* no channel: the queue key and focus still deliver the card */
  }
}
