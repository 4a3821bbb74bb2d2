// PDF export of a card, a globe or a cube. The builder and its faces (a few
// MB) load on the first export; callers await a result and show its error.

import type { Result } from './save';

export type PdfExportResult = Result;

const load = () => import('./exporter');

export async function exportCardAsPdf(cardId: string): Promise<PdfExportResult> {
  return (await load()).exportCard(cardId);
}

export async function exportGlobeAsPdf(globeId: string): Promise<PdfExportResult> {
  return (await load()).exportGroup('globe', globeId);
}

export async function exportCubeAsPdf(cubeId: string): Promise<PdfExportResult> {
  return (await load()).exportGroup('cube', cubeId);
}
