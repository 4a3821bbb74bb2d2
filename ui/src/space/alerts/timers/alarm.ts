// The timer alarm over Web Audio. The output is created on a user gesture
// (browsers keep it suspended otherwise); a ring while it is not running
// stays silent rather than queueing sound for later.

import { alarmPlan, ATTACK_S, MASTER_GAIN, RELEASE_S, STOP_DISCONNECT_MS, STOP_TIME_CONSTANT_S } from './alarmPlan';

/** The parts of an AudioContext the alarm uses. */
export type AudioOutput = Pick<AudioContext, 'currentTime' | 'state' | 'resume' | 'createGain' | 'createOscillator' | 'destination'>;

export interface AlarmDeps {
  createOutput(): AudioOutput | null;
  setTimeout(fn: () => void, ms: number): unknown;
  clearTimeout(handle: unknown): void;
}

export interface TimerAlarmService {
  /** Creates or resumes the output; call from a user gesture. */
  resume(): void;
  ring(seconds: number): void;
  stop(templateId?: string): void;
  isSounding(): boolean;
}

export function createAlarm(deps: AlarmDeps): TimerAlarmService {
  let output: AudioOutput | null = null;
  let master: GainNode | null = null;
  let endTimer: unknown = null;

  const resume = (): void => {
    try {
      output ??= deps.createOutput();
      if (output && output.state === 'suspended') void output.resume().catch(() => {});
    } catch (err) {
      console.warn('[timerAlarm] sound output unavailable:', err);
    }
  };

  const release = (gain: GainNode): void => {
    deps.setTimeout(() => gain.disconnect(), STOP_DISCONNECT_MS);
  };

  const stop = (): void => {
    if (endTimer !== null) deps.clearTimeout(endTimer);
    endTimer = null;
    const gain = master;
    master = null;
    if (!gain || !output) return;
    gain.gain.setTargetAtTime(0, output.currentTime, STOP_TIME_CONSTANT_S);
    release(gain);
  };

  const ring = (seconds: number): void => {
    stop();
    // Only a gesture creates the output; without one a ring stays silent.
    if (output?.state === 'suspended') void output.resume().catch(() => {});
    const out = output;
    if (!out || out.state !== 'running') return;
    const gain = out.createGain();
    gain.gain.value = MASTER_GAIN;
    gain.connect(out.destination);
    master = gain;
    const t0 = out.currentTime;
    const plan = alarmPlan(seconds);
    for (const b of plan.beeps) {
      const osc = out.createOscillator();
      const env = out.createGain();
      osc.type = 'square';
      osc.frequency.value = b.freq;
      const start = t0 + b.at;
      const end = start + b.dur;
      env.gain.setValueAtTime(0, start);
      env.gain.linearRampToValueAtTime(1, start + ATTACK_S);
      env.gain.setValueAtTime(1, end - RELEASE_S);
      env.gain.linearRampToValueAtTime(0, end);
      osc.connect(env);
      env.connect(gain);
      osc.start(start);
      osc.stop(end);
    }
    endTimer = deps.setTimeout(() => {
      endTimer = null;
      if (master === gain) {
        master = null;
        gain.disconnect();
      }
    }, plan.endsAt * 1000);
  };

  return { resume, ring, stop, isSounding: () => master !== null };
}

function browserOutput(): AudioOutput | null {
  const Ctor = globalThis.AudioContext ?? (globalThis as unknown as { webkitAudioContext?: typeof AudioContext }).webkitAudioContext;
  return Ctor ? new Ctor() : null;
}

let shared: TimerAlarmService | null = null;

/** The main window's one alarm. */
export function timerAlarm(): TimerAlarmService {
  shared ??= createAlarm({
    createOutput: browserOutput,
    setTimeout: (fn, ms) => window.setTimeout(fn, ms),
    clearTimeout: (h) => window.clearTimeout(h as number),
  });
  return shared;
}

/** After a switch the page is new: the first click or key anywhere starts the output. */
export function resumeOnFirstGesture(alarm: TimerAlarmService, target: EventTarget = window): () => void {
  const on = (): void => {
    alarm.resume();
    off();
  };
  const off = (): void => {
    target.removeEventListener('pointerdown', on, true);
    target.removeEventListener('keydown', on, true);
  };
  target.addEventListener('pointerdown', on, true);
  target.addEventListener('keydown', on, true);
  return off;
}
