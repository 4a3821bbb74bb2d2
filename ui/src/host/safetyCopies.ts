// The Safety Copies folder as the UI layer sees it: its path, or null when
// there is no host or the host could not set it up. Never throws.

import { invoke, isHost } from './client';

export { isHost };

/** The folder's absolute path, or null (outside the host, or on failure). */
export async function ensureSafetyCopiesDir(): Promise<string | null> {
  if (!isHost()) return null;
  try {
    const path = await invoke<unknown>('ensure_safety_copies_dir');
    return typeof path === 'string' && path !== '' ? path : null;
  } catch (err) {
    console.warn('[safetyCopies] ensure_safety_copies_dir failed:', err);
    return null;
  }
}

/** Shows the folder in the file manager; does nothing outside the host. */
export async function revealSafetyCopies(): Promise<void> {
  if (!isHost()) return;
  try {
    await invoke('reveal_safety_copies');
  } catch (err) {
    console.warn('[safetyCopies] reveal_safety_copies failed:', err);
  }
}
