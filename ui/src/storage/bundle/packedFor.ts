// Which universe was active when a bundle was packed. Kept beside the bundle
// object (never inside it), so a save can refuse to write it elsewhere.

const marks = new WeakMap<object, string | null>();

export function markPackedFor(bundle: object, universeId: string | null): void {
  marks.set(bundle, universeId);
}

/**
 * The packed-for mark: the universe id, null when it was packed while no
 * universe was active, undefined when the bundle was not packed here.
 */
export function getPackedForId(bundle: object): string | null | undefined {
  return marks.has(bundle) ? marks.get(bundle) : undefined;
}

export function hasPackedForMark(bundle: object): boolean {
  return marks.has(bundle);
}
