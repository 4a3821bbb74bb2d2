// The window's card text cache over the shared card summaries and records.
// Summaries are dropped when the editor leaves a card and when a drafting
// window's save reaches this window, which is when search must look again.

import { get, subscribeSummaries, summary } from '../../cards/meta';
import { createCardTextCache } from './cardText';

export const cardTexts = createCardTextCache({ summary, record: get, subscribeDrops: subscribeSummaries });
