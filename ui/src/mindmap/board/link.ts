// The embedded board's side of the messages: every change goes to the main
// window, which answers "map-saved". An unanswered save is sent again until
// an answer comes, and the badge says so meanwhile.

import { CHANNEL_CARDS, KEY_MM_INBOX, KEY_MM_OUTBOX } from '../../storage/keys';
import type { ChannelLike } from '../messages/transport';
import { MSG_CREATE_GLOBE_FOR_NODE, MSG_FOCUS_GLOBE, MSG_GLOBE_CREATED, MSG_MAP_SAVED, MSG_MINDMAP_UPDATED } from '../messages/types';
import { ANSWER_TIMEOUT_MS, type SaveState } from './badge';
import type { BoardTree } from './tree';

export interface BoardLinkDeps {
  mapKey: string;
  universeId: string | null;
  now(): number;
  write(key: string, value: string): void;
  openChannel(): ChannelLike | null;
  onStoreChange(listener: (key: string | null, value: string | null) => void): () => void;
  setTimer(fn: () => void, ms: number): unknown;
  clearTimer(handle: unknown): void;
  onSaveState(state: SaveState): void;
  onGlobeCreated(nodeId: string, globeId: string): void;
  warn?(...args: unknown[]): void;
}

export interface BoardLink {
  save(tree: BoardTree, title: string): void;
  focusGlobe(globeId: string): void;
  createGlobeForNode(nodeId: string, title: string): void;
  stop(): void;
}

const MAX_RETRY_MS = 15_000;

export function createBoardLink(deps: BoardLinkDeps): BoardLink {
  const warn = deps.warn ?? console.warn;
  let counter = 0;
  let channel: ChannelLike | null = null;
  try {
    channel = deps.openChannel();
  } catch (error) {
    warn('[mindmap] broadcast channel unavailable; using storage events only', error);
  }

  const send = (body: Record<string, unknown>): void => {
    const message = { ...body, ts: deps.now() * 1000 + (counter++ % 1000), ...(deps.universeId ? { universeId: deps.universeId } : {}) };
    try {
      deps.write(KEY_MM_OUTBOX, JSON.stringify(message));
    } catch (error) {
      warn('[mindmap] could not write message to storage:', error);
    }
    try {
      channel?.postMessage(message);
    } catch (error) {
      warn('[mindmap] could not post message:', error);
    }
  };

  let latest: { tree: BoardTree; title: string } | null = null;
  let outstanding = 0;
  let timer: unknown = null;
  let retryMs = ANSWER_TIMEOUT_MS;

  const arm = (): void => {
    if (timer !== null) deps.clearTimer(timer);
    timer = deps.setTimer(onTimeout, retryMs);
  };
  const disarm = (): void => {
    if (timer !== null) deps.clearTimer(timer);
    timer = null;
  };
  const sendLatest = (): void => {
    if (!latest) return;
    send({ type: MSG_MINDMAP_UPDATED, mapId: deps.mapKey, title: latest.title, tree: latest.tree });
  };
  function onTimeout(): void {
    timer = null;
    deps.onSaveState({ kind: 'unanswered' });
    // Only the newest tree matters; answers to older copies no longer count.
    outstanding = 1;
    retryMs = Math.min(retryMs * 2, MAX_RETRY_MS);
    sendLatest();
    arm();
  }

  const seenReplies = new Set<number>();
  let lastGlobeCreated: number | null = null;
  const receive = (raw: unknown): void => {
    let m: unknown = raw;
    if (typeof raw === 'string') {
      try {
        m = JSON.parse(raw) as unknown;
      } catch {
        return;
      }
    }
    if (typeof m !== 'object' || m === null || Array.isArray(m)) return;
    const msg = m as Record<string, unknown>;
    if (typeof msg.universeId === 'string' && deps.universeId !== null && msg.universeId !== deps.universeId) return;
    if (msg.mapId !== deps.mapKey) return;
    const ts = typeof msg.ts === 'number' ? msg.ts : null;
    if (msg.type === MSG_MAP_SAVED) {
      if (ts !== null) {
        if (seenReplies.has(ts)) return;
        seenReplies.add(ts);
        if (seenReplies.size > 500) seenReplies.delete(seenReplies.values().next().value as number);
      }
      if (outstanding === 0) return;
      if (msg.ok === false) {
        // The main window could not take this tree; sending it again would fail the same way.
        outstanding = 0;
        disarm();
        deps.onSaveState({ kind: 'unanswered' });
        return;
      }
      outstanding -= 1;
      if (outstanding === 0) {
        disarm();
        retryMs = ANSWER_TIMEOUT_MS;
        deps.onSaveState({ kind: 'saved', at: deps.now() });
      }
    } else if (msg.type === MSG_GLOBE_CREATED) {
      if (ts !== null && ts === lastGlobeCreated) return;
      lastGlobeCreated = ts;
      if (typeof msg.nodeId === 'string' && typeof msg.globeId === 'string' && msg.globeId !== '') {
        deps.onGlobeCreated(msg.nodeId, msg.globeId);
      }
    }
  };

  const onChannel = (event: MessageEvent): void => receive(event.data);
  channel?.addEventListener('message', onChannel);
  const unsubscribe = deps.onStoreChange((key, value) => {
    if (key === KEY_MM_INBOX && value !== null) receive(value);
  });

  return {
    save(tree, title) {
      latest = { tree, title };
      outstanding += 1;
      deps.onSaveState({ kind: 'saving' });
      sendLatest();
      arm();
    },
    focusGlobe(globeId) {
      send({ type: MSG_FOCUS_GLOBE, globeId });
    },
    createGlobeForNode(nodeId, title) {
      send({ type: MSG_CREATE_GLOBE_FOR_NODE, mapId: deps.mapKey, nodeId, title });
    },
    stop() {
      disarm();
      unsubscribe();
      channel?.removeEventListener('message', onChannel);
      channel?.close();
    },
  };
}

export function defaultChannel(): ChannelLike | null {
  return typeof BroadcastChannel === 'function' ? new BroadcastChannel(CHANNEL_CARDS) : null;
}
