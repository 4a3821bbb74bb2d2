// Starting the Today channel once per document, and opening the Today window.

import { hostWindow, isHost } from '../host';
import { CHANNEL_TODAY, EVENT_OPEN_LINK_CALENDAR, WINDOW_TODAY } from '../storage/keys';
import {
  connectCalendarFeed,
  getCalendarFeedState,
  initCalendarFeed,
  refreshCalendarFeed,
  subscribeCalendarFeed,
} from './feed';
import { startTodayResponder } from './todayChannel';

let started = false;

function openLinkHelp(): void {
  window.dispatchEvent(new CustomEvent(EVENT_OPEN_LINK_CALENDAR));
  if (isHost()) hostWindow.setFocus().catch(() => {});
  else window.focus();
}

export function startTodayChannel(): void {
  if (started || typeof BroadcastChannel === 'undefined') return;
  started = true;
  startTodayResponder({
    channel: new BroadcastChannel(CHANNEL_TODAY),
    init: initCalendarFeed,
    refresh: refreshCalendarFeed,
    connect: connectCalendarFeed,
    getState: getCalendarFeedState,
    subscribe: subscribeCalendarFeed,
    openLinkHelp,
    log: (message, detail) => console.warn(message, detail),
  });
}

export const TODAY_WINDOW = {
  label: 'today',
  url: 'today/index.html',
  title: 'Daywheel',
  width: 1040,
  height: 900,
  minWidth: 900,
  minHeight: 770,
  resizable: true,
} as const;

export interface LauncherDeps {
  inHost(): boolean;
  focus(label: string): Promise<unknown>;
  create(options: typeof TODAY_WINDOW): Promise<unknown>;
  openBrowserWindow(url: string, name: string, features: string): void;
  log(message: string, detail?: unknown): void;
}

export async function launchToday(deps: LauncherDeps): Promise<void> {
  if (deps.inHost()) {
    try {
      // Focusing fails when there is no such window yet.
      await deps.focus(TODAY_WINDOW.label);
      return;
    } catch {
      // Not open: create it below.
    }
    try {
      await deps.create(TODAY_WINDOW);
      return;
    } catch (err) {
      deps.log('[today] WebviewWindow failed, falling back:', err);
    }
  }
  deps.openBrowserWindow('/today/index.html', WINDOW_TODAY, 'width=1040,height=900');
}

export function openTodayWindow(): void {
  startTodayChannel();
  initCalendarFeed();
  void launchToday({
    inHost: isHost,
    focus: (label) => hostWindow.setFocus(label),
    create: (options) => hostWindow.create({ ...options }),
    openBrowserWindow: (url, name, features) => void window.open(url, name, features),
    log: (message, detail) => console.warn(message, detail),
  });
}
