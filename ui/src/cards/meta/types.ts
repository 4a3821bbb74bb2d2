// The per-card record of words, tags, search phrases and alert. Every field
// is optional: a card never opened in the editor has no record at all.

export type TextSize = 'sm' | 'md' | 'lg' | 'xl';
export type AlertKind = 'alert' | 'highlight';

export interface CardMeta {
  headline?: string;
  textHtml?: string;
  textSize?: TextSize;
  tags?: string[];
  searchPhrases?: string;
  /** Share of the card width given to the writing side, 0..1. */
  textPanelRatio?: number;
  drawingText?: string;
  /** ISO 8601 UTC with milliseconds; present only together with `alertKind`. */
  alertAt?: string;
  alertKind?: AlertKind;
  createdAt?: number;
  updatedAt?: number;
}

/** Fields to overlay on a record; a field given as undefined is removed. */
export type CardMetaPatch = { [K in keyof CardMeta]?: CardMeta[K] | undefined };

export const TEXT_SIZES: readonly TextSize[] = ['sm', 'md', 'lg', 'xl'];
export const DEFAULT_TEXT_SIZE: TextSize = 'md';
export const DEFAULT_TEXT_PANEL_RATIO = 1 / 3;

export interface CardSummary {
  headline: string;
  /** The writing side's text with white space collapsed and trimmed. */
  textPlain: string;
  /** The drawing's SVG snapshot text, shown only as an image. */
  svg: string | null;
}
