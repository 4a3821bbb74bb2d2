export * from './types';
export { get, getOrEmpty, merge, editorWrite, flush, cleanCardMeta, createCardMetaAccess } from './record';
export type { CardMetaAccess } from './record';
export { summary, invalidateSummary, subscribeSummaries, createSummaryCache, buildSummary, EMPTY_SUMMARY } from './summary';
export type { SummaryCache, SummarySources } from './summary';
export { htmlToPlainText, collapseWhitespace } from './htmlText';
