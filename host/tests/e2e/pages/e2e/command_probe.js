// Calls every host command once and tells which ones the window was allowed
// to use. Arguments of the wrong type keep an allowed call from acting.
import { host } from './common.js';

export const hostCommands = [
  ['open_url', { url: 42 }],
  ['read_file_bytes', { path: 42 }],
  ['show_emoji_picker', {}],
  ['take_pending_verse', {}],
  ['ensure_safety_copies_dir', {}],
  ['reveal_safety_copies', {}],
  ['calendar_has_feed', {}],
  ['calendar_set_feed_url', { url: 42 }],
  ['calendar_fetch_ics', {}],
  ['calendar_clear_feed', {}],
];

export async function allowedCommands(skip = []) {
  const allowed = [];
  for (const [cmd, args] of hostCommands) {
    if (skip.includes(cmd)) continue;
    try {
      await host.invoke(cmd, args);
      allowed.push(cmd);
    } catch (error) {
      if (!String(error && error.message).includes('is not allowed to use')) allowed.push(cmd);
    }
  }
  return allowed;
}
