// Calling host commands and listening to host events. Every failure reaches
// the caller as an Error whose message is the host's plain text.

import { hostBridge, type Unlisten } from './bridge';

/** True inside the host; false in a plain browser (the preview). Costs nothing. */
export function isHost(): boolean {
  return hostBridge() !== undefined;
}

function asError(reason: unknown): Error {
  if (reason instanceof Error) return reason;
  if (typeof reason === 'string') return new Error(reason);
  if (reason && typeof reason === 'object' && typeof (reason as { message?: unknown }).message === 'string') {
    return new Error((reason as { message: string }).message);
  }
  return new Error(String(reason));
}

/**
 * Sends a command with one argument object and resolves to its answer. The
 * type parameter states what the caller expects; the host is trusted to send it.
 */
export function invoke<T = unknown>(cmd: string, args: Record<string, unknown> = {}): Promise<T> {
  const bridge = hostBridge();
  if (!bridge) return Promise.reject(new Error(`${cmd}: not available in the browser preview`));
  try {
    return bridge.invoke(cmd, args).then(
      (value) => value as T,
      (reason: unknown) => {
        throw asError(reason);
      },
    );
  } catch (error) {
    return Promise.reject(asError(error));
  }
}

/**
 * Sends a command whose "contents" is a large text: posted as a request body
 * where the host offers that, else as an ordinary call.
 */
export function invokeWithText<T = unknown>(cmd: string, args: Record<string, unknown>, text: string): Promise<T> {
  const bridge = hostBridge();
  if (!bridge?.invokeWithText) return invoke<T>(cmd, { ...args, contents: text });
  try {
    return bridge.invokeWithText(cmd, args, text).then(
      (value) => value as T,
      (reason: unknown) => {
        throw asError(reason);
      },
    );
  } catch (error) {
    return Promise.reject(asError(error));
  }
}

/**
 * Registers `handler` for a host event. Resolves to a function that removes
 * it (calling it twice is harmless) once the host has registered the listener,
 * so an event sent after the promise settles is not missed.
 */
export function listen<T = unknown>(event: string, handler: (payload: T) => void): Promise<Unlisten> {
  const bridge = hostBridge();
  if (!bridge) return Promise.reject(new Error(`${event}: host events are not available in the browser preview`));
  try {
    return bridge.listen(event, (payload) => handler(payload as T)).catch((reason: unknown) => {
      throw asError(reason);
    });
  } catch (error) {
    return Promise.reject(asError(error));
  }
}
