// Host services that start-up uses; each has a browser-preview answer.

import { hostProcess, invoke, isHost } from '../../host';

export { isHost };

/** Restarts the app through the host; rejects outside it. */
export async function relaunchApp(): Promise<void> {
  if (!isHost()) throw new Error('no host to relaunch the app');
  await hostProcess.restart();
}

/** The Safety Copies folder, or null outside the host or when the command fails. */
export async function ensureSafetyCopiesDir(): Promise<string | null> {
  if (!isHost()) return null;
  try {
    const path = await invoke<string>('ensure_safety_copies_dir');
    return typeof path === 'string' ? path : null;
  } catch (err) {
    console.warn('[safetyCopies] ensure_safety_copies_dir failed:', err);
    return null;
  }
}
