// Host services that start-up uses; each has a browser-preview answer.

import { hostProcess, isHost } from '../../host';

export { ensureSafetyCopiesDir } from '../../host/safetyCopies';

export { isHost };

/** Restarts the app through the host; rejects outside it. */
export async function relaunchApp(): Promise<void> {
  if (!isHost()) throw new Error('no host to relaunch the app');
  await hostProcess.restart();
}
