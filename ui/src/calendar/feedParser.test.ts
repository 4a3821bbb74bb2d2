import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { createWorkerFeedParser, TOO_SLOW, type ParserLimits, type WorkerLike } from './feedParser';
import { parseFeed } from './parseFeed';
import type { WorkerReply, WorkerRequest } from './parseProtocol';
import { NOW, calendar, vevent, withHangingRule } from './fixtures/feeds';

const LIMITS: ParserLimits = { readMs: 1_000, eventMs: 500, totalMs: 10_000, maxSkips: 2 };

/**
 * A worker that runs the real parser, except that expanding an event listed
 * in `hangs` never returns (it reports the event and goes silent), and
 * reading never ends when `readHangs` is set.
 */
class FakeWorker implements WorkerLike {
  onmessage: ((e: { data: WorkerReply }) => void) | null = null;
  onerror: ((e: unknown) => void) | null = null;
  terminated = false;
  request: WorkerRequest | null = null;
  constructor(
    private readonly hangs: number[],
    private readonly readHangs = false,
  ) {}
  postMessage(request: WorkerRequest): void {
    this.request = request;
    setTimeout(() => this.run(request), 0);
  }
  terminate(): void {
    this.terminated = true;
  }
  private send(reply: WorkerReply): void {
    if (!this.terminated) this.onmessage?.({ data: reply });
  }
  private run(request: WorkerRequest): void {
    if (this.readHangs) return;
    this.send({ type: 'read' });
    const hang = this.hangs.find((i) => !request.skip.includes(i));
    if (hang !== undefined) {
      this.send({ type: 'expand', index: hang });
      return;
    }
    this.send({ type: 'done', records: parseFeed(request.text, request.now, { skip: new Set(request.skip) }) });
  }
}

function harness(hangs: number[], readHangs = false) {
  const workers: FakeWorker[] = [];
  const log = vi.fn();
  const parse = createWorkerFeedParser({
    spawn: () => {
      const w = new FakeWorker(hangs, readHangs);
      workers.push(w);
      return w;
    },
    limits: LIMITS,
    log,
  });
  return { parse, workers, log };
}

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

describe('parsing under the watchdog', () => {
  it('a feed with a hanging rule still delivers its other events', async () => {
    const { parse, workers, log } = harness([1]);
    const result = parse(withHangingRule, NOW);
    await vi.runAllTimersAsync();
    expect((await result).map((r) => r.title)).toEqual(['Before', 'After', 'After']);
    expect(workers.map((w) => [w.request?.skip, w.terminated])).toEqual([
      [[], true],
      [[1], true],
    ]);
    expect(log).toHaveBeenCalledTimes(1);
  });

  it.each([
    ['reading never ends', [], true],
    ['more hanging events than may be skipped', [0, 1, 2], false],
  ])('gives up with a message when %s', async (_name, hangs, readHangs) => {
    const { parse, workers } = harness(hangs, readHangs);
    const result = parse(withHangingRule, NOW);
    const settled = expect(result).rejects.toThrow(TOO_SLOW);
    await vi.runAllTimersAsync();
    await settled;
    expect(workers.every((w) => w.terminated)).toBe(true);
  });

  it('a worker that fails to start rejects with its message', async () => {
    const parse = createWorkerFeedParser({
      spawn: () => {
        const w = new FakeWorker([]);
        w.postMessage = () => setTimeout(() => w.onerror?.({ message: 'script failed' }), 0);
        return w;
      },
      limits: LIMITS,
    });
    const result = parse(calendar(vevent(['UID:a', 'DTSTART:20260420T090000Z'])), NOW);
    const settled = expect(result).rejects.toThrow('script failed');
    await vi.runAllTimersAsync();
    await settled;
  });
});
