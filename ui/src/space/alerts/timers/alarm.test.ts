import { describe, expect, it, vi } from 'vitest';
import { createAlarm, resumeOnFirstGesture, type AudioOutput } from './alarm';

function param() {
  return { value: 1, setValueAtTime: vi.fn(), linearRampToValueAtTime: vi.fn(), setTargetAtTime: vi.fn() };
}

function fakeOutput(state: AudioContextState) {
  const gains: { gain: ReturnType<typeof param>; connect: ReturnType<typeof vi.fn>; disconnect: ReturnType<typeof vi.fn> }[] = [];
  const oscs: { type: string; frequency: { value: number }; connect: ReturnType<typeof vi.fn>; start: ReturnType<typeof vi.fn>; stop: ReturnType<typeof vi.fn> }[] = [];
  const out = {
    currentTime: 10,
    state,
    resume: vi.fn(async () => {
      out.state = 'running';
    }),
    destination: {},
    createGain: () => {
      const g = { gain: param(), connect: vi.fn(), disconnect: vi.fn() };
      gains.push(g);
      return g;
    },
    createOscillator: () => {
      const o = { type: 'sine', frequency: { value: 0 }, connect: vi.fn(), start: vi.fn(), stop: vi.fn() };
      oscs.push(o);
      return o;
    },
  };
  return { out, gains, oscs };
}

function setup(state: AudioContextState | null) {
  const f = fakeOutput(state ?? 'running');
  const timers: { fn: () => void; ms: number }[] = [];
  const alarm = createAlarm({
    createOutput: () => (state === null ? null : (f.out as unknown as AudioOutput)),
    setTimeout: (fn, ms) => timers.push({ fn, ms }),
    clearTimeout: () => {},
  });
  return { ...f, alarm, timers };
}

describe('timer alarm', () => {
  it('stays silent while the output has had no gesture to start it', () => {
    const s = setup('suspended');
    s.out.resume = vi.fn(() => new Promise<void>(() => {}));
    s.alarm.resume();
    s.alarm.ring(5);
    expect(s.oscs).toHaveLength(0);
    expect(s.alarm.isSounding()).toBe(false);
  });

  it('stays silent where there is no audio at all', () => {
    const s = setup(null);
    expect(() => s.alarm.ring(5)).not.toThrow();
    expect(s.alarm.isSounding()).toBe(false);
  });

  it('never creates the output itself: before any gesture a ring is silent', () => {
    const s = setup('running');
    s.alarm.ring(5);
    expect(s.oscs).toHaveLength(0);
  });

  it('plays square beeps through a 0.22 master gain and ends 200 ms after the last second', () => {
    const s = setup('running');
    s.alarm.resume();
    s.alarm.ring(5);
    const [master] = s.gains;
    expect(master.gain.value).toBe(0.22);
    expect(s.oscs).toHaveLength(20);
    expect(s.oscs.every((o) => o.type === 'square')).toBe(true);
    expect(s.oscs[0].start).toHaveBeenCalledWith(10);
    expect(s.oscs[3].start).toHaveBeenCalledWith(10.55);
    const env = s.gains[1].gain;
    expect(env.linearRampToValueAtTime.mock.calls).toEqual([
      [1, 10.008],
      [0, 10.07],
    ]);
    expect(s.timers.at(-1)?.ms).toBeCloseTo(5200, 6);
    s.timers.at(-1)?.fn();
    expect(master.disconnect).toHaveBeenCalled();
    expect(s.alarm.isSounding()).toBe(false);
  });

  it('a second ring stops the first: fade with a 30 ms time constant, disconnect 200 ms later', () => {
    const s = setup('running');
    s.alarm.resume();
    s.alarm.ring(20);
    const first = s.gains[0];
    s.alarm.ring(20);
    expect(first.gain.setTargetAtTime).toHaveBeenCalledWith(0, 10, 0.03);
    const release = s.timers.find((t) => t.ms === 200);
    release?.fn();
    expect(first.disconnect).toHaveBeenCalled();
    expect(s.alarm.isSounding()).toBe(true);
  });

  it('starts the output at the first click or key anywhere, once', () => {
    const target = new EventTarget();
    const alarm = { resume: vi.fn(), ring: vi.fn(), stop: vi.fn(), isSounding: () => false };
    resumeOnFirstGesture(alarm, target);
    target.dispatchEvent(new Event('keydown'));
    target.dispatchEvent(new Event('pointerdown'));
    expect(alarm.resume).toHaveBeenCalledTimes(1);
  });
});
