// The main window's side of the Today channel: answers the page's requests
// and posts every change of the calendar store.

import { EVENT_OPEN_LINK_CALENDAR } from '../storage/keys';
import { readTodayRequest, type TodayEventsMessage } from './todayMessages';
import type { CalendarFeedState } from './store';

export { EVENT_OPEN_LINK_CALENDAR };

export interface ChannelLike {
  postMessage(message: unknown): void;
  onmessage: ((e: MessageEvent) => void) | null;
  close(): void;
}

export interface TodayResponderDeps {
  channel: ChannelLike;
  init(): void;
  refresh(force: boolean): Promise<void>;
  connect(url: string): Promise<void>;
  getState(): CalendarFeedState;
  subscribe(listener: () => void): () => void;
  /** Shows the calendar help in the main window and brings it forward. */
  openLinkHelp(): void;
  log(message: string, detail?: unknown): void;
}

export function eventsMessage(state: CalendarFeedState): TodayEventsMessage {
  return {
    type: 'events',
    events: [...state.events],
    fetchedAt: state.fetchedAt,
    connected: state.connected,
    refreshing: state.refreshing,
    error: state.error,
  };
}

export function startTodayResponder(deps: TodayResponderDeps): () => void {
  const post = (): void => {
    try {
      deps.channel.postMessage(eventsMessage(deps.getState()));
    } catch (err) {
      deps.log('[today] could not post the calendar state:', err);
    }
  };
  const unsubscribe = deps.subscribe(post);
  deps.channel.onmessage = (e) => {
    const request = readTodayRequest(e.data);
    if (!request) return;
    switch (request.type) {
      case 'request':
        deps.init();
        post();
        break;
      case 'refresh':
        void deps.refresh(true);
        break;
      case 'open-link-help':
        deps.openLinkHelp();
        break;
      case 'connect':
        // The store's error reaches the page with the next state message.
        deps.connect(request.url).catch(() => {});
        break;
    }
  };
  return () => {
    unsubscribe();
    deps.channel.onmessage = null;
    deps.channel.close();
  };
}
