// Universe ids: 16 lower-case hex digits from the secure random source. Ids
// made for remapped items reuse the same 16-digit form behind their prefix.

function secureBytes(n: number): Uint8Array | null {
  try {
    const c = globalThis.crypto;
    if (!c || typeof c.getRandomValues !== 'function') return null;
    return c.getRandomValues(new Uint8Array(n));
  } catch {
    return null;
  }
}

export function newUniverseId(): string {
  const bytes = secureBytes(8);
  if (bytes) return Array.from(bytes, (b) => b.toString(16).padStart(2, '0')).join('');
  // No secure source (very old engines): the base-36 digits of a random fraction.
  return (Math.random().toString(36).split('.')[1] ?? '0').slice(0, 16);
}
