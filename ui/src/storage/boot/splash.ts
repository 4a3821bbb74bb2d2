// The maintenance splash: covers the window while start-up tidies storage.
// Plain DOM, because it shows before any component is mounted.

import { kvSet } from '../facilities/kv';
import {
  ELEMENT_MAINTENANCE_MSG,
  ELEMENT_MAINTENANCE_SKIP,
  ELEMENT_MAINTENANCE_SPLASH,
  EVENT_IDB_DELETE_BLOCKED,
  KEY_COMPACT_SKIP_ONCE,
} from '../keys';
import { product } from '../../product';
import { createLogo } from './logo';

export const SPLASH_TEXT = 'Tidying storage — don’t quit, this can take a minute.';
export const SPLASH_SLOW_TEXT =
  'Still tidying — large libraries can take a few minutes. If you have other LUM windows open (a card or mind map), closing them can help.';
export const SPLASH_BLOCKED_TEXT =
  'Waiting on another LUM window — an open card or mind-map window is holding storage. Close those windows and this will finish on its own.';
export const SPLASH_SKIP_TEXT = 'Skip tidy-up & restart LUM';
export const SPLASH_SLOW_AFTER_MS = 20_000;

export interface SplashDeps {
  doc?: Document;
  win?: Window;
  /** Asks the host to restart the app; rejects when it cannot. */
  relaunch(): Promise<void>;
}

let teardown: (() => void) | null = null;

export function showMaintenanceSplash(deps: SplashDeps): void {
  const doc = deps.doc ?? document;
  const win = deps.win ?? window;
  if (doc.getElementById(ELEMENT_MAINTENANCE_SPLASH)) return;

  const root = doc.createElement('div');
  root.id = ELEMENT_MAINTENANCE_SPLASH;
  root.setAttribute('role', 'status');
  root.setAttribute('aria-live', 'polite');
  Object.assign(root.style, {
    position: 'fixed',
    inset: '0',
    zIndex: '2147483000',
    background: '#15171c',
    color: '#e8eaf0',
    display: 'flex',
    flexDirection: 'column',
    alignItems: 'center',
    justifyContent: 'center',
    gap: '16px',
    textAlign: 'center',
    padding: '24px',
    fontFamily: '"Atkinson Hyperlegible", system-ui, sans-serif',
  });
  const name = doc.createElement('div');
  name.textContent = product.productName;
  Object.assign(name.style, { fontSize: '22px', fontWeight: '700', letterSpacing: '0.04em' });
  const msg = doc.createElement('p');
  msg.id = ELEMENT_MAINTENANCE_MSG;
  msg.textContent = SPLASH_TEXT;
  Object.assign(msg.style, { maxWidth: '420px', margin: '0', lineHeight: '1.5' });
  const skip = doc.createElement('button');
  skip.id = ELEMENT_MAINTENANCE_SKIP;
  skip.type = 'button';
  skip.textContent = SPLASH_SKIP_TEXT;
  skip.hidden = true;
  skip.addEventListener('click', () => {
    try {
      kvSet(KEY_COMPACT_SKIP_ONCE, '1');
    } catch {
      /* the restart still helps; the next start simply tidies again */
    }
    deps.relaunch().catch(() => win.location.reload());
  });
  root.append(createLogo(doc), name, msg, skip);
  doc.body.append(root);

  let timer: ReturnType<typeof setTimeout> | null = setTimeout(() => {
    timer = null;
    msg.textContent = SPLASH_SLOW_TEXT;
  }, SPLASH_SLOW_AFTER_MS);
  const onBlocked = (): void => {
    if (timer !== null) clearTimeout(timer);
    timer = null;
    msg.textContent = SPLASH_BLOCKED_TEXT;
    skip.hidden = false;
  };
  win.addEventListener(EVENT_IDB_DELETE_BLOCKED, onBlocked);
  teardown = () => {
    win.removeEventListener(EVENT_IDB_DELETE_BLOCKED, onBlocked);
    if (timer !== null) clearTimeout(timer);
    timer = null;
    root.remove();
  };
}

export function hideMaintenanceSplash(): void {
  const t = teardown;
  teardown = null;
  t?.();
}
