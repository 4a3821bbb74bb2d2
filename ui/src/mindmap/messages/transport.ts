// Carries the board's messages to the main window and its replies back: every
// message goes both as the new value of a key-value key (seen by other
// windows as a storage event) and over the shared broadcast channel.

import { kvSet, onKvChange } from '../../storage/facilities/kv';
import { CHANNEL_CARDS, KEY_MM_INBOX, KEY_MM_OUTBOX } from '../../storage/keys';
import type { Warn } from '../../space/state/ops/common';
import { getWindowUniverseId } from '../../storage/universes/windowContext';
import { createMindMapReceiver, type ReceiverDeps } from './receiver';
import type { MainReply } from './types';

/** The part of a broadcast channel used here. */
export interface ChannelLike {
  postMessage(data: unknown): void;
  addEventListener(type: 'message', listener: (event: MessageEvent) => void): void;
  removeEventListener(type: 'message', listener: (event: MessageEvent) => void): void;
  close(): void;
}

export interface TransportOptions extends Omit<ReceiverDeps, 'send'> {
  /** Opens the shared channel; null (or a throw) leaves the key-value path alone. */
  openChannel?: () => ChannelLike | null;
  /** Subscribes to other windows' key-value changes; returns the unsubscribe function. */
  onStoreChange?: (listener: (key: string | null, newValue: string | null) => void) => () => void;
  /** Writes a value to the key-value store. */
  write?: (key: string, value: string) => void;
}

function defaultChannel(): ChannelLike | null {
  return typeof BroadcastChannel === 'function' ? new BroadcastChannel(CHANNEL_CARDS) : null;
}

/**
 * Starts listening for the board's messages for the life of the main window.
 * Returns the function that stops listening.
 */
export function startMindMapMessages(options: TransportOptions): () => void {
  const warn: Warn = options.warn ?? console.warn;
  const write = options.write ?? kvSet;
  let channel: ChannelLike | null = null;
  try {
    channel = (options.openChannel ?? defaultChannel)();
  } catch (error) {
    warn('[mindmap] broadcast channel unavailable; using storage events only', error);
  }

  const send = (reply: MainReply): void => {
    try {
      write(KEY_MM_INBOX, JSON.stringify(reply));
    } catch (error) {
      warn('[mindmap] could not write reply to storage:', error);
    }
    try {
      channel?.postMessage(reply);
    } catch (error) {
      warn('[mindmap] could not post reply:', error);
    }
  };

  const receive = createMindMapReceiver({ universeId: getWindowUniverseId, ...options, send });
  const onChannel = (event: MessageEvent): void => receive(event.data);
  channel?.addEventListener('message', onChannel);
  const unsubscribe = (options.onStoreChange ?? onKvChange)((key, newValue) => {
    if (key === KEY_MM_OUTBOX && newValue !== null) receive(newValue);
  });

  return () => {
    unsubscribe();
    channel?.removeEventListener('message', onChannel);
    channel?.close();
  };
}
