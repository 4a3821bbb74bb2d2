// Card meta record access over the window's card text store. Reads tolerate
// whatever a bundle or an older version left behind: a field of the wrong type
// reads as absent.

import { cardTextStore, type CardTextStore } from '../../storage/cardTextStore';
import { cleanCardMeta } from './clean';
import type { CardMeta, CardMetaPatch } from './types';

export { cleanCardMeta } from './clean';

export interface CardMetaAccess {
  get(cardId: string): CardMeta | undefined;
  getOrEmpty(cardId: string): CardMeta;
  merge(cardId: string, fields: CardMetaPatch): CardMeta;
  editorWrite(cardId: string, fields: CardMetaPatch): CardMeta;
  flush(): Promise<void>;
}

export function createCardMetaAccess(store: CardTextStore, now: () => number = Date.now): CardMetaAccess {
  const get = (cardId: string): CardMeta | undefined => {
    const raw = store.get(cardId);
    return raw === undefined ? undefined : cleanCardMeta(raw);
  };
  return {
    get,
    getOrEmpty: (cardId) => get(cardId) ?? {},
    merge: (cardId, fields) => store.merge(cardId, fields),
    editorWrite(cardId, fields) {
      const t = now();
      const before = store.get(cardId);
      const isNew = before === undefined || Object.keys(before).length === 0;
      return store.merge(cardId, isNew ? { ...fields, createdAt: t, updatedAt: t } : { ...fields, updatedAt: t });
    },
    flush: () => store.flush(),
  };
}

const access = createCardMetaAccess(cardTextStore);
export const get = access.get;
export const getOrEmpty = access.getOrEmpty;
export const merge = access.merge;
export const editorWrite = access.editorWrite;
export const flush = access.flush;
