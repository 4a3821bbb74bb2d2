// The bridge object the host injects into every document of its windows, in
// two global forms: the internal one and the global API one. Either form
// means the document runs inside the host.

export type Unlisten = () => void;

export interface HostBridge {
  invoke(cmd: string, args?: Record<string, unknown>): Promise<unknown>;
  /** The same call with its large "contents" posted as a request body (hosts that offer it). */
  invokeWithText?(cmd: string, args: Record<string, unknown>, text: string): Promise<unknown>;
  /** Resolves once the host knows about the listener, to a function removing it. */
  listen(event: string, handler: (payload: unknown) => void): Promise<Unlisten>;
}

declare global {
  interface Window {
    __lumoraInternals?: HostBridge;
    lumoraHost?: HostBridge;
  }
}

export function hostBridge(): HostBridge | undefined {
  if (typeof window === 'undefined') return undefined;
  return window.__lumoraInternals ?? window.lumoraHost;
}
