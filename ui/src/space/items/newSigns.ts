// Signs made in this window start in text editing the first time they are
// drawn. The mark lives outside the record so that undo or a reload never
// re-opens the editor.

const marked = new Set<string>();

export function markNewSign(id: string | null | undefined): void {
  if (id) marked.add(id);
}

/** True once for a marked sign; the mark is cleared. */
export function takeNewSign(id: string): boolean {
  return marked.delete(id);
}
