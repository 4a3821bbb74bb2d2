// What a result card shows in the overlay's thumbnails and the grid: its
// headline and, unless its host is private, the drawing or an excerpt.

import { drawingUrl, excerpt, useCardSummary } from '../items/cardSummaries';
import type { CardSummary } from '../../cards/meta/types';
import type { CardResult } from './matching';

export interface ResultPreview {
  headline: string;
  image: string | null;
  text: string | null;
}

export function resultPreview(s: CardSummary, result: CardResult, privateHost: boolean, excerptLength: number): ResultPreview {
  const headline = s.headline.trim() || 'Untitled';
  if (privateHost) return { headline, image: null, text: null };
  const image = drawingUrl(s);
  if (image) return { headline, image, text: null };
  if (s.textPlain !== '') return { headline, image: null, text: excerpt(s.textPlain, excerptLength) };
  return { headline, image: null, text: result.matchedField === 'tag' ? '#tag match' : null };
}

export function ResultBody({ result, privateHost, excerptLength }: { result: CardResult; privateHost: boolean; excerptLength: number }) {
  const p = resultPreview(useCardSummary(result.cardId), result, privateHost, excerptLength);
  return (
    <>
      <span className="lum-result__headline">{p.headline}</span>
      {p.image && <img className="lum-result__image" src={p.image} alt="" draggable={false} />}
      {p.text !== null && <span className="lum-result__text">{p.text}</span>}
    </>
  );
}
