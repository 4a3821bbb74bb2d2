// The alarm's beeps for a ring of n seconds, as offsets from its start.

export const MASTER_GAIN = 0.22;
export const ATTACK_S = 0.008;
export const RELEASE_S = 0.02;
export const TAIL_S = 0.2;
export const STOP_TIME_CONSTANT_S = 0.03;
export const STOP_DISCONNECT_MS = 200;

export interface Beep {
  at: number;
  freq: number;
  dur: number;
}

export function alarmPlan(seconds: number): { beeps: Beep[]; endsAt: number } {
  const n = Math.min(20, Math.max(1, Math.floor(seconds)));
  const beeps: Beep[] = [];
  for (let d = 0; d < n; d++) {
    const f = d % 2 === 0 ? 1245 : 1175;
    beeps.push({ at: d, freq: f, dur: 0.07 }, { at: d + 0.14, freq: f, dur: 0.07 }, { at: d + 0.28, freq: f * 1.335, dur: 0.07 }, { at: d + 0.55, freq: 392, dur: 0.16 });
  }
  return { beeps, endsAt: n + TAIL_S };
}
