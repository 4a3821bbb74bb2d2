// The Today window ("Daywheel"): self-contained, fed only by the Today channel.
import '@fontsource/atkinson-hyperlegible/400.css';
import '@fontsource/atkinson-hyperlegible/700.css';
import '@fontsource/big-shoulders-display/800';
import './today.css';
import { hostWindow, isHost } from '../../host';
import { CHANNEL_TODAY } from '../../storage/keys';
import { startTodayPage } from './page';

document.documentElement.dataset.page = 'today';

startTodayPage({
  channel: new BroadcastChannel(CHANNEL_TODAY),
  now: () => Date.now(),
  closeWindow: () => {
    if (isHost()) hostWindow.close().catch(() => window.close());
    else window.close();
  },
  reducedMotion: () => window.matchMedia('(prefers-reduced-motion: reduce)').matches,
});
