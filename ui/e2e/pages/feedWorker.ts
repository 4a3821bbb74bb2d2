// Test page: the app's feed parser (a real worker under its watchdog) on the
// shared fixtures, with a ticker that shows whether this thread stayed free.
import { defaultFeedParse } from '../../src/calendar/feedParser';
import { NOW, withHangingRule, weeklyBerlin } from '../../src/calendar/fixtures/feeds';

export interface FeedWorkerPage {
  parse(name: 'hanging' | 'weekly'): Promise<{ titles: string[]; ticks: number; usedWorker: boolean }>;
}

const feeds = { hanging: withHangingRule, weekly: weeklyBerlin(false) };

(window as unknown as { feedWorkerPage: FeedWorkerPage }).feedWorkerPage = {
  async parse(name) {
    let ticks = 0;
    const timer = setInterval(() => ticks++, 50);
    try {
      const records = await defaultFeedParse()(feeds[name], NOW);
      return { titles: records.map((r) => r.title), ticks, usedWorker: typeof Worker !== 'undefined' };
    } finally {
      clearInterval(timer);
    }
  },
};
document.title = 'ready';
