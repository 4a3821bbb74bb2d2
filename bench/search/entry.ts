// The search matcher and the due-alert computation over a generated universe
// of 10,000 cards, each against the plainest loop that answers the same
// question. Seeded; prints medians, our 95th percentile and the ratios.

import { findResults, normalise, type CardSearchText } from '../../ui/src/space/search/matching';
import { buildCardText } from '../../ui/src/space/search/cardText';
import { alertOf, computeAlerts, type CardAlert } from '../../ui/src/space/alerts/due';
import type { Cube, Globe } from '../../ui/src/space/state/types';
import type { CardMeta, CardSummary } from '../../ui/src/cards/meta/types';
import { seededRandom } from '../../ui/src/seededRandom';

const CARDS = 10_000;


const WORDS = 'orbit garden plan river lantern cobalt meadow signal harbor quartz velvet ember tundra mosaic prism canyon willow beacon ferry saffron atlas comet delta fjord glacier horizon island jungle kestrel lagoon'.split(' ');

export interface Universe {
  globes: Globe[];
  cubes: Cube[];
  orphanCardIds: string[];
  sources: Map<string, { summary: CardSummary; record: CardMeta }>;
  texts: Map<string, CardSearchText>;
  alerts: Map<string, CardAlert | null>;
  alertTimes: Map<string, number>;
}

export function generate(seed = 7, now = Date.UTC(2026, 11, 15)): Universe {
  const r = seededRandom(seed);
  const pick = () => WORDS[Math.floor(r() * WORDS.length)];
  const sentence = (n: number) => Array.from({ length: n }, pick).join(' ');
  const ids = Array.from({ length: CARDS }, (_, i) => `c${i}`);
  const globes: Globe[] = [];
  let i = 0;
  for (let g = 0; i < CARDS * 0.9; g++) {
    const cardIds = ids.slice(i, i + 28);
    i += 28;
    globes.push({ id: `g${g}`, title: `${pick()} ${g}`, x: r(), y: r(), ringColor: '#fff', cardIds });
  }
  const cubes: Cube[] = [];
  for (let c = 0; i < CARDS * 0.97; c++) {
    cubes.push({ id: `k${c}`, title: '', x: r(), y: r(), cardIds: ids.slice(i, i + 6), moonOfGlobeId: null, moonAngle0: 0, orbitPathId: null });
    i += 6;
  }
  const orphanCardIds = ids.slice(i);
  const sources = new Map<string, { summary: CardSummary; record: CardMeta }>();
  const alerts = new Map<string, CardAlert | null>();
  const alertTimes = new Map<string, number>();
  for (const id of ids) {
    const body = sentence(200 + Math.floor(r() * 200));
    sources.set(id, { summary: { headline: sentence(3), textPlain: body, svg: null }, record: { tags: [pick(), pick()], searchPhrases: sentence(4), drawingText: sentence(5) } });
    if (r() < 0.2) {
      const at = new Date(now + (r() - 0.5) * 86_400_000 * 10).toISOString();
      const meta = { alertAt: at, alertKind: r() < 0.5 ? ('alert' as const) : ('highlight' as const) };
      alerts.set(id, alertOf(meta));
      alertTimes.set(id, Date.parse(at));
    } else {
      alerts.set(id, null);
    }
  }
  const u = { globes, cubes, orphanCardIds, sources, texts: new Map<string, CardSearchText>(), alerts, alertTimes };
  u.texts = fillTexts(u);
  return u;
}

/** What the card text cache holds for every card, built as the cache builds it. */
export function fillTexts(u: Pick<Universe, 'sources'>): Map<string, CardSearchText> {
  const texts = new Map<string, CardSearchText>();
  for (const [id, s] of u.sources) texts.set(id, buildCardText(s.summary, s.record));
  return texts;
}

/** The same fields normalised and nothing more: what filling the cache costs at the least. */
export function normaliseOnly(u: Pick<Universe, 'sources'>): number {
  let n = 0;
  for (const s of u.sources.values()) {
    for (const t of s.record.tags ?? []) n += normalise(t).length;
    for (const v of [s.summary.headline, s.record.searchPhrases ?? '', s.record.drawingText ?? '', s.summary.textPlain]) n += normalise(v).length;
  }
  return n;
}

/** The baseline: one scan over each card's pre-lower-cased strings, in the same order, no ranking. */
export function linearScan(u: Universe, order: readonly string[], lowered: Map<string, string[]>, query: string): number {
  const q = query.trim().toLowerCase();
  let hits = 0;
  for (const id of order) {
    const fields = lowered.get(id) as string[];
    for (const f of fields) {
      if (f.includes(q)) {
        hits += 1;
        break;
      }
    }
  }
  return hits;
}

export function cardOrder(u: Universe): string[] {
  return [...u.globes.flatMap((g) => g.cardIds), ...u.cubes.flatMap((c) => c.cardIds), ...u.orphanCardIds];
}

export function loweredFields(u: Universe): Map<string, string[]> {
  const out = new Map<string, string[]>();
  for (const [id, t] of u.texts) out.set(id, [...t.tags, t.headline, t.phrases, t.drawing, t.body].map((s) => s.toLowerCase()));
  return out;
}

export const QUERIES = ['plan', 'Cobalt', 'meadow signal', 'zzz-none', '  willow ', 'e', 'harbor 1', 'glacier horizon island'];

export function ours(u: Universe, query: string): number {
  return findResults(u, query, (id) => u.texts.get(id) as CardSearchText).length;
}

export function oursDue(u: Universe, now: number): number {
  const { due } = computeAlerts(u.globes, u.cubes, (id) => u.alerts.get(id) ?? null, now);
  return due.alertCardIds.size + due.highlightCardIds.size;
}

/** The baseline for due alerts: a bare loop over the cards' alert times. */
export function bareDue(u: Universe, order: readonly string[], now: number): number {
  let n = 0;
  for (const id of order) {
    const t = u.alertTimes.get(id);
    if (t !== undefined && t <= now) n += 1;
  }
  return n;
}

export { normalise };
