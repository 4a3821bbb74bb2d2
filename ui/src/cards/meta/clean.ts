// The type rules of a card meta record's fields. Kept apart from the record
// access so that storage code can clean records without importing the store.

import { TEXT_SIZES, type CardMeta } from './types';

type Check = (v: unknown) => boolean;
const isString: Check = (v) => typeof v === 'string';
const isNumber: Check = (v) => typeof v === 'number' && Number.isFinite(v);
export const FIELD_CHECKS: Record<keyof CardMeta, Check> = {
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

