// Receives board messages from any path, handles each once by its `ts`,
// commits the new state and sends the replies.

import type { AppState } from '../../space/state/types';
import { handleMindMapMessage, type HandleDeps } from './handle';
import { HANDLED_TYPES, isIncomingMessage, type MainReply } from './types';

export interface ReceiverDeps extends Partial<HandleDeps> {
  getState(): AppState;
  setState(next: AppState): void;
  send(reply: MainReply): void;
  /** The universe this window shows; boards opened for another one are not listened to. */
  universeId?: () => string | null;
}

/** A message stamped for another universe than this window's. Unstamped ones come from older boards. */
export function isForOtherUniverse(message: Record<string, unknown>, current: string | null): boolean {
  const stamped = message.universeId;
  return typeof stamped === 'string' && current !== null && stamped !== current;
}

/**
 * Returns the function every delivery path calls with a message (a record,
 * or its JSON text). Each message arrives up to twice, through the key-value
 * store and the channel; the second copy is dropped.
 */
export function createMindMapReceiver(deps: ReceiverDeps): (raw: unknown) => void {
  const handled = new Set<number>();
  const clock = deps.now ?? (() => Date.now());
  let lastStamp = -Infinity;
  // Reply stamps never repeat: the board drops a reply whose ts equals the last one it took.
  const now = (): number => {
    lastStamp = Math.max(clock(), lastStamp + 1);
    return lastStamp;
  };

  return (raw: unknown): void => {
    let message: unknown = raw;
    if (typeof raw === 'string') {
      try {
        message = JSON.parse(raw) as unknown;
      } catch {
        return;
      }
    }
    if (!isIncomingMessage(message) || !HANDLED_TYPES.has(message.type)) return;
    const universe = deps.universeId?.() ?? null;
    if (isForOtherUniverse(message, universe)) return;
    const ts = message.ts;
    if (typeof ts === 'number' && Number.isFinite(ts)) {
      if (handled.has(ts)) return;
      handled.add(ts);
    }
    const before = deps.getState();
    const result = handleMindMapMessage(before, message, { now, random: deps.random, warn: deps.warn });
    if (result.state !== before) deps.setState(result.state);
    for (const reply of result.replies) deps.send(universe === null ? reply : { ...reply, universeId: universe });
  };
}
