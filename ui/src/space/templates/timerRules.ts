// The countdown timer's rules: what it shows and how its switch and "Set"
// panel change its fields. Times are epoch milliseconds.

import type { TimerFields } from '../state/ops';
import type { Template } from '../state/types';
import { numOr } from './fields';

export const TIMER_MAX_SEC = 36000;
export const FLASH_MS = 20_000;

export function totalOf(t: Template): number {
  return Math.min(TIMER_MAX_SEC, Math.max(0, Math.round(numOr(t.timerTotalSec, 0))));
}

function endOf(t: Template): number | null {
  return typeof t.timerEndAt === 'number' && Number.isFinite(t.timerEndAt) ? t.timerEndAt : null;
}

function pausedOf(t: Template): number | null {
  return typeof t.timerRemainingSec === 'number' && Number.isFinite(t.timerRemainingSec) ? Math.max(0, t.timerRemainingSec) : null;
}

export type TimerPhase = 'running' | 'finished' | 'paused' | 'idle';

export function timerPhase(t: Template, now: number): TimerPhase {
  const end = endOf(t);
  if (end !== null) return end > now ? 'running' : 'finished';
  return pausedOf(t) !== null ? 'paused' : 'idle';
}

/** Seconds left to show. */
export function remainingSec(t: Template, now: number): number {
  const end = endOf(t);
  if (end !== null) return end > now ? Math.ceil((end - now) / 1000) : 0;
  return pausedOf(t) ?? totalOf(t);
}

/** Red flashing for the first 20 s after the end. */
export function isFlashing(t: Template, now: number): boolean {
  const end = endOf(t);
  return end !== null && end <= now && now - end < FLASH_MS;
}

export function formatRemaining(sec: number): string {
  const s = Math.max(0, Math.floor(sec));
  const h = Math.floor(s / 3600);
  const m = Math.floor((s % 3600) / 60);
  const r = s % 60;
  const two = (n: number) => String(n).padStart(2, '0');
  return h > 0 ? `${h}:${two(m)}:${two(r)}` : `${m}:${two(r)}`;
}

export function timerFontSize(diameter: number, sec: number): number {
  return Math.max(14, Math.round(diameter * (sec >= 3600 ? 0.17 : 0.22)));
}

/** The switch is off limits while there is nothing to run or stop. */
export function switchDisabled(t: Template, now: number): boolean {
  const phase = timerPhase(t, now);
  return phase !== 'running' && phase !== 'finished' && totalOf(t) === 0;
}

/** What the on/off switch changes; null when it changes nothing. */
export function switchFields(t: Template, now: number): TimerFields | null {
  const phase = timerPhase(t, now);
  if (phase === 'finished') return { timerEndAt: null, timerRemainingSec: null };
  if (phase === 'running') return { timerEndAt: null, timerRemainingSec: Math.max(0, remainingSec(t, now)) };
  const paused = pausedOf(t);
  const run = paused !== null && paused > 0 ? paused : totalOf(t);
  if (run <= 0) return null;
  return { timerEndAt: now + run * 1000, timerRemainingSec: null };
}

function field(v: string, max: number): number {
  const n = Number(v);
  return Number.isFinite(n) ? Math.min(max, Math.max(0, n)) : 0;
}

/** The "Set" panel's h, m and s as typed, to the fields stored. */
export function setFields(h: string, m: string, s: string): TimerFields {
  const total = Math.round(field(h, 10) * 3600 + field(m, 59) * 60 + field(s, 59));
  return { timerTotalSec: Math.min(TIMER_MAX_SEC, Math.max(0, total)), timerEndAt: null, timerRemainingSec: null };
}

/** The "Set" panel's starting values. */
export function splitTotal(total: number): { h: number; m: number; s: number } {
  return { h: Math.floor(total / 3600), m: Math.floor((total % 3600) / 60), s: total % 60 };
}

/** The alarm the timer rings; the silent one draws a timer without sound. */
export interface TimerAlarm {
  resume(): void;
  stop(templateId: string): void;
}

export const silentAlarm: TimerAlarm = { resume: () => {}, stop: () => {} };
