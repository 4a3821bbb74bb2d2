// Loads the whiteboard on first use. Its fonts come from our own origin: the
// build copies them under /whiteboard/, the dev server serves the package.

export type WhiteboardRuntime = typeof import('./runtime');

declare global {
  interface Window {
    EXCALIDRAW_ASSET_PATH?: string | string[];
  }
}

export function whiteboardAssetPath(): string {
  const base = import.meta.env.DEV ? '/node_modules/@excalidraw/excalidraw/dist/prod/' : '/whiteboard/';
  return new URL(base, window.location.origin).toString();
}

let loading: Promise<WhiteboardRuntime> | null = null;
let loaded: WhiteboardRuntime | null = null;

export function loadWhiteboard(): Promise<WhiteboardRuntime> {
  if (!loading) {
    window.EXCALIDRAW_ASSET_PATH = whiteboardAssetPath();
    loading = import('./runtime').then(
      (rt) => (loaded = rt),
      (err: unknown) => {
        loading = null;
        throw err;
      },
    );
  }
  return loading;
}

/** The library when an earlier drawing already loaded it: a reopen mounts at once. */
export function whiteboardIfLoaded(): WhiteboardRuntime | null {
  return loaded;
}
