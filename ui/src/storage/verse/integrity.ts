// The `integrity` member of a .verse file's universe record: a SHA-256 over
// the bundle, so a file changed or damaged after saving can be told apart.

export const INTEGRITY_ALG = 'sha256';

export interface VerseIntegrity {
  alg: typeof INTEGRITY_ALG;
  bundle: string;
}

/**
 * The canonical text of a bundle, as RFC 8785 (JSON Canonicalization Scheme)
 * defines it: no whitespace; members of every record sorted by the UTF-16
 * code units of their names (plain `sort()` order); lists keep their order;
 * strings, numbers and literals exactly as `JSON.stringify` writes them (ES
 * number form: `1e-7`, `0.000001`, `1e+21`). The hash is over its UTF-8 bytes.
 * Throws on values JSON cannot hold and on nesting too deep for the stack.
 */
export function canonicalText(value: unknown): string {
  if (value === null || typeof value !== 'object') {
    const text = JSON.stringify(value);
    if (text === undefined) throw new Error(`canonicalText: ${typeof value} has no JSON form`);
    return text;
  }
  if (Array.isArray(value)) return `[${value.map(canonicalText).join(',')}]`;
  const record = value as Record<string, unknown>;
  // Own members only, read by descriptor: a file's `__proto__` member is data.
  const members = Object.keys(record)
    .sort()
    .map((k) => `${JSON.stringify(k)}:${canonicalText(Object.getOwnPropertyDescriptor(record, k)?.value)}`);
  return `{${members.join(',')}}`;
}

export async function sha256Hex(text: string): Promise<string> {
  const digest = await crypto.subtle.digest('SHA-256', new TextEncoder().encode(text));
  return Array.from(new Uint8Array(digest), (b) => b.toString(16).padStart(2, '0')).join('');
}

export async function bundleIntegrity(bundle: unknown): Promise<VerseIntegrity> {
  return { alg: INTEGRITY_ALG, bundle: await sha256Hex(canonicalText(bundle)) };
}

/**
 * What a file's `integrity` member says about its bundle. `absent`: older
 * files, opened as before. `unknown-alg`: a later version's check this one
 * cannot run, opened as before. `malformed` and `mismatch` both mean the
 * file cannot be trusted to be what was saved.
 */
export type IntegrityOutcome = 'absent' | 'intact' | 'mismatch' | 'malformed' | 'unknown-alg';

const SHA256_HEX = /^[0-9a-f]{64}$/;

function own(record: object, key: string): unknown {
  return Object.hasOwn(record, key) ? Object.getOwnPropertyDescriptor(record, key)?.value : undefined;
}

export async function checkIntegrity(member: unknown, bundle: unknown): Promise<IntegrityOutcome> {
  if (member === undefined) return 'absent';
  if (typeof member !== 'object' || member === null || Array.isArray(member)) return 'malformed';
  const alg = own(member, 'alg');
  const expected = own(member, 'bundle');
  if (typeof alg !== 'string') return 'malformed';
  if (alg !== INTEGRITY_ALG) return 'unknown-alg';
  if (typeof expected !== 'string' || !SHA256_HEX.test(expected)) return 'malformed';
  let actual: string;
  try {
    actual = await sha256Hex(canonicalText(bundle));
  } catch {
    // A bundle that cannot even be serialised again is not the one that was saved.
    return 'mismatch';
  }
  return actual === expected ? 'intact' : 'mismatch';
}
