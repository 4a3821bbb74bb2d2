// The calendar feed commands. The address goes to the host once, when the
// user connects; it is never kept on this side.

import { invoke } from './client';

export const hasCalendarFeed = (): Promise<boolean> => invoke<boolean>('calendar_has_feed');

/** Checks, downloads and (only then) stores the address; resolves to the feed text. */
export const setCalendarFeedUrl = (url: string): Promise<string> => invoke<string>('calendar_set_feed_url', { url });

/** Downloads the stored feed; rejects with "No calendar is connected." when there is none. */
export const fetchCalendarIcs = (): Promise<string> => invoke<string>('calendar_fetch_ics');

export const clearCalendarFeed = (): Promise<void> => invoke<null>('calendar_clear_feed').then(() => undefined);
