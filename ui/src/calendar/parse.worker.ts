// Parses one feed off the UI thread. The page watches the progress messages
// and ends this worker when an event's expansion never returns.

import { parseFeed } from './parseFeed';
import type { WorkerReply, WorkerRequest } from './parseProtocol';

const post = (reply: WorkerReply): void => (self as unknown as { postMessage(m: WorkerReply): void }).postMessage(reply);

self.onmessage = (e: MessageEvent<WorkerRequest>) => {
  const { text, now, skip } = e.data;
  try {
    const records = parseFeed(text, now, {
      skip: new Set(skip),
      onRead: () => post({ type: 'read' }),
      onExpand: (index) => post({ type: 'expand', index }),
    });
    post({ type: 'done', records });
  } catch (err) {
    post({ type: 'failed', message: err instanceof Error ? err.message : String(err) });
  }
};
