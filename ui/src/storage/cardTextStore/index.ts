// The window's card text store and its operations under their usual names.

import { createCardTextStore } from './cardTextStore';

export { createCardTextStore, CARDTEXT_DB_VERSION, CARDTEXT_STORE, CARDTEXT_FLUSH_DELAY_MS } from './cardTextStore';
export type { CardTextStore } from './cardTextStore';

export const cardTextStore = createCardTextStore();

export const initCardTextStore = cardTextStore.init;
export const refreshCardText = cardTextStore.refreshCardText;
export const restoreAllCardText = cardTextStore.restoreAllCardText;
export const deleteOrphanedCardText = cardTextStore.deleteOrphanedCardText;
export const readLegacyCardMeta = cardTextStore.readLegacyCardMeta;
export const leaveCardTextStore = cardTextStore.leave;
export const replayUnsavedCardText = cardTextStore.replayUnsaved;
