// What the shell asks of the desktop host, each with its browser answer.

import { invoke, isHost } from '../../host';
import { product } from '../../product';

export interface ExternalOpenDeps {
  inHost(): boolean;
  openUrl(url: string): Promise<unknown>;
  openWindow(url: string): void;
}

const defaultDeps: ExternalOpenDeps = {
  inHost: isHost,
  openUrl: (url) => invoke('open_url', { url }),
  openWindow: (url) => {
    window.open(url, '_blank', 'noopener,noreferrer');
  },
};

/** Opens an address in the system's browser, or in a new browser window when the host cannot. */
export async function openExternal(url: string, deps: ExternalOpenDeps = defaultDeps): Promise<void> {
  if (deps.inHost()) {
    try {
      await deps.openUrl(url);
      return;
    } catch (err) {
      console.warn('[help] open_url failed:', err);
    }
  }
  deps.openWindow(url);
}

/** The Help menu's documents, on the documentation host. */
export const HELP_DOCUMENTS = {
  userGuide: '/LUM-User-Guide.pdf',
  universeMap: '/LUM-Universe-Map.pdf',
  cubePrez: '/LUM-Cube-Present.pdf',
} as const;

export type HelpDocument = keyof typeof HELP_DOCUMENTS;

export function helpDocumentUrl(doc: HelpDocument, host: string = product.docsHost): string {
  return host.replace(/\/+$/, '') + HELP_DOCUMENTS[doc];
}

export function openHelpDocument(doc: HelpDocument, deps?: ExternalOpenDeps): Promise<void> {
  return openExternal(helpDocumentUrl(doc), deps);
}

/** The system's character palette; failures are of no interest to the user. */
export function showEmojiPicker(): void {
  if (!isHost()) return;
  invoke('show_emoji_picker').catch(() => {});
}
