// Acceptance of the terms of use, asked once per installation.

import { kvGet, kvSet } from '../facilities/kv';
import { KEY_TERMS_ACCEPTANCE } from '../keys';

export const TERMS_VERSION = 1;

export interface TermsAcceptance {
  version: number;
  acceptedAt: string;
}

/** The stored acceptance, or null when missing, unparsable or without a numeric version. */
export function readTermsAcceptance(): TermsAcceptance | null {
  const text = kvGet(KEY_TERMS_ACCEPTANCE);
  if (text === null) return null;
  try {
    const v: unknown = JSON.parse(text);
    if (typeof v !== 'object' || v === null) return null;
    const r = v as Record<string, unknown>;
    if (typeof r.version !== 'number' || Number.isNaN(r.version)) return null;
    return { version: r.version, acceptedAt: typeof r.acceptedAt === 'string' ? r.acceptedAt : '' };
  } catch {
    return null;
  }
}

export function termsNeeded(): boolean {
  const a = readTermsAcceptance();
  return a === null || a.version < TERMS_VERSION;
}

/** Records acceptance of the current terms; throws when the store refuses the write. */
export function acceptTerms(now: Date = new Date()): void {
  const value: TermsAcceptance = { version: TERMS_VERSION, acceptedAt: now.toISOString() };
  try {
    kvSet(KEY_TERMS_ACCEPTANCE, JSON.stringify(value));
  } catch (err) {
    console.warn('[termsGate] could not record acceptance:', err);
    throw err;
  }
}
