// What a card row's preview shows, from the live stores (open universe) or
// from a loaded bundle (any other).

import { htmlToPlainText } from '../../cards/meta/htmlText';
import type { CardMeta, CardSummary } from '../../cards/meta/types';
import { cardMetaKey } from '../keys';
import type { UniverseBundle } from '../universes/types';

export interface PreviewData {
  createdAt: number | null;
  updatedAt: number | null;
  headline: string;
  textPlain: string;
  svg: string | null;
}

const num = (v: unknown): number | null => (typeof v === 'number' && Number.isFinite(v) ? v : null);

export function livePreview(record: CardMeta | undefined, s: CardSummary): PreviewData {
  return { createdAt: num(record?.createdAt), updatedAt: num(record?.updatedAt), headline: s.headline, textPlain: s.textPlain, svg: s.svg };
}

export function bundlePreview(bundle: UniverseBundle, cardId: string): PreviewData {
  let meta: Record<string, unknown> = {};
  try {
    const parsed: unknown = JSON.parse(bundle.localStorage[cardMetaKey(cardId)] ?? '{}');
    if (typeof parsed === 'object' && parsed !== null && !Array.isArray(parsed)) meta = parsed as Record<string, unknown>;
  } catch {
    /* an unreadable record previews as empty */
  }
  const svgs = bundle.blobs?.cardSvgs ?? {};
  const svg = Object.hasOwn(svgs, cardId) && typeof svgs[cardId] === 'string' && svgs[cardId] !== '' ? svgs[cardId] : null;
  return {
    createdAt: num(meta.createdAt),
    updatedAt: num(meta.updatedAt),
    headline: typeof meta.headline === 'string' ? meta.headline : '',
    textPlain: typeof meta.textHtml === 'string' ? htmlToPlainText(meta.textHtml) : '',
    svg,
  };
}

/** Whether there is anything to preview at all. */
export function hasPreview(p: PreviewData): boolean {
  return p.createdAt !== null || p.updatedAt !== null || p.headline !== '' || p.textPlain !== '' || p.svg !== null;
}
