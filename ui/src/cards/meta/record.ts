// Card meta record access over the window's card text store. Reads tolerate
// whatever a bundle or an older version left behind: a field of the wrong type
// reads as absent.

import { cardTextStore, type CardTextStore } from '../../storage/cardTextStore';
import { TEXT_SIZES, type CardMeta, type CardMetaPatch } from './types';

type Check = (v: unknown) => boolean;
const isString: Check = (v) => typeof v === 'string';
const isNumber: Check = (v) => typeof v === 'number' && Number.isFinite(v);
const FIELD_CHECKS: Record<keyof CardMeta, Check> = {
  headline: isString,
  textHtml: isString,
  textSize: (v) => TEXT_SIZES.includes(v as never),
  tags: (v) => Array.isArray(v) && v.every(isString),
  searchPhrases: isString,
  textPanelRatio: (v) => isNumber(v) && (v as number) >= 0 && (v as number) <= 1,
  drawingText: isString,
  alertAt: isString,
  alertKind: (v) => v === 'alert' || v === 'highlight',
  createdAt: isNumber,
  updatedAt: isNumber,
};

/** The record itself when every known field has its type, else a copy without the bad ones. */
export function cleanCardMeta(raw: unknown): CardMeta {
  if (typeof raw !== 'object' || raw === null || Array.isArray(raw)) return {};
  const record = raw as Record<string, unknown>;
  const bad = Object.keys(record).filter(
    (k) => k in FIELD_CHECKS && !FIELD_CHECKS[k as keyof CardMeta](record[k]),
  );
  if (bad.length === 0) return record as CardMeta;
  const copy = { ...record };
  for (const k of bad) delete copy[k];
  return copy as CardMeta;
}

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
