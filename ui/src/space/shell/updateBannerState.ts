// The update banner's state and the checks behind it: one silent check at
// start, one every six hours, a visible one on `lum-check-updates`, and the
// "Restart now" sequence. Pure state plus a small controller; the component
// only draws.

import type { UpdateInfo, UpdateService } from '../../host/updates';
import { EVENT_CHECK_UPDATES } from '../../storage/keys';

export const UPDATE_TEXTS = {
  ready: 'Update ready',
  restartNow: 'Restart now',
  updating: 'Updating…',
  later: 'Later',
  checking: 'Checking for updates…',
  latest: "You're on the latest version.",
  cannotCheck: 'Could not check for updates right now.',
  failed: 'Update failed — please try again later.',
} as const;

export const CHECK_INTERVAL_MS = 21_600_000;
export const LATEST_TOAST_MS = 5_000;
export const FAILURE_TOAST_MS = 4_000;

export interface BannerState {
  available: UpdateInfo | null;
  busy: boolean;
  dismissedVersion: string | null;
  toast: string | null;
}

export const initialBannerState: BannerState = { available: null, busy: false, dismissedVersion: null, toast: null };

export function bannerShown(state: BannerState): boolean {
  return state.available !== null && state.available.version !== state.dismissedVersion;
}

export function dismiss(state: BannerState): BannerState {
  return state.available ? { ...state, dismissedVersion: state.available.version } : state;
}

export interface UpdateController {
  /** Starts the checks; answers the function that stops them. */
  start(): () => void;
  check(visible: boolean): Promise<void>;
  later(): void;
  restartNow(beforeRelaunch: () => unknown): Promise<void>;
  getState(): BannerState;
  subscribe(listener: (state: BannerState) => void): () => void;
}

export function createUpdateController(service: UpdateService, target: EventTarget = window): UpdateController {
  let state = initialBannerState;
  const listeners = new Set<(s: BannerState) => void>();
  let toastTimer: ReturnType<typeof setTimeout> | undefined;

  const set = (next: BannerState) => {
    state = next;
    for (const l of [...listeners]) l(state);
  };
  // A toast replaces any other; one with a duration clears itself.
  const toast = (text: string | null, durationMs?: number) => {
    if (toastTimer !== undefined) clearTimeout(toastTimer);
    toastTimer = undefined;
    set({ ...state, toast: text });
    if (text !== null && durationMs !== undefined) {
      toastTimer = setTimeout(() => {
        toastTimer = undefined;
        set({ ...state, toast: null });
      }, durationMs);
    }
  };

  async function check(visible: boolean): Promise<void> {
    if (!service.inHost()) return;
    if (visible) toast(UPDATE_TEXTS.checking);
    try {
      const found = await service.check();
      if (found) {
        set({ ...state, available: found });
        if (visible) toast(null);
      } else if (visible) {
        toast(UPDATE_TEXTS.latest, LATEST_TOAST_MS);
      }
    } catch (err) {
      console.warn('[updater] check skipped (endpoint unreachable / offline):', err);
      if (visible) toast(UPDATE_TEXTS.cannotCheck, FAILURE_TOAST_MS);
    }
  }

  function failed(err: unknown) {
    console.warn('[updater] install failed:', err);
    set({ ...state, busy: false });
    toast(UPDATE_TEXTS.failed, FAILURE_TOAST_MS);
  }

  async function restartNow(beforeRelaunch: () => unknown): Promise<void> {
    if (state.busy) return;
    set({ ...state, busy: true });
    try {
      await service.downloadAndInstall();
    } catch (err) {
      failed(err);
      return;
    }
    try {
      // The hook answers false when the open universe could not be saved (it tells the user).
      if ((await beforeRelaunch()) === false) {
        set({ ...state, busy: false });
        return;
      }
    } catch (err) {
      console.warn('[updater] pre-relaunch hook failed (continuing to relaunch):', err);
    }
    try {
      await service.restart();
    } catch (err) {
      failed(err);
    }
  }

  return {
    start() {
      if (!service.inHost()) return () => {};
      const onRequest = () => void check(true);
      target.addEventListener(EVENT_CHECK_UPDATES, onRequest);
      const interval = setInterval(() => void check(false), CHECK_INTERVAL_MS);
      void check(false);
      return () => {
        target.removeEventListener(EVENT_CHECK_UPDATES, onRequest);
        clearInterval(interval);
        if (toastTimer !== undefined) clearTimeout(toastTimer);
        toastTimer = undefined;
      };
    },
    check,
    later: () => set(dismiss(state)),
    restartNow,
    getState: () => state,
    subscribe(listener) {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
  };
}
