// Bench page: a universe of 2,000 cards with about 50 MB of drawings goes
// through our stores (unpack into them, load them as a reloaded window does,
// pack again) and, as the baseline, through a bare IndexedDB put and read of
// the same values.

import { createBlobStore, type BlobStore } from '../../ui/src/storage/blobStore';
import { createCardTextStore, type CardTextStore } from '../../ui/src/storage/cardTextStore';
import { packCurrentBundle } from '../../ui/src/storage/bundle/pack';
import { unpackBundle } from '../../ui/src/storage/bundle/unpack';
import type { UniverseBundle } from '../../ui/src/storage/bundle/types';
import { markPackedFor } from '../../ui/src/storage/bundle/packedFor';
import { createUniverseFromBundle, saveActiveUniverseBundle, setActiveUniverseId } from '../../ui/src/storage/universes/registry';
import { saveActiveUniverseBundleVerified } from '../../ui/src/storage/universes/verifiedSave';

const CARDS = 2000;
const SVG_BYTES = 15_000;
const SCENE_BYTES = 10_000;
const ROUNDS = 5;

function randomText(seed: number, length: number): string {
  // Deterministic noise, so neither side gains from compressible values.
  let x = seed * 2654435761 + 1;
  const parts: string[] = [];
  let n = 0;
  while (n < length) {
    x = (x * 1103515245 + 12345) >>> 0;
    const piece = `L${x % 997} ${(x >>> 10) % 991} `;
    parts.push(piece);
    n += piece.length;
  }
  return parts.join('').slice(0, length);
}

function generate(): UniverseBundle {
  const ids = Array.from({ length: CARDS }, (_, i) => `c${i + 1}-mu4jnebe-${i.toString(36).padStart(4, '0')}`);
  const globes = [];
  for (let g = 0; g * 28 < CARDS; g++) {
    globes.push({ id: `g${g}`, title: `Globe ${g}`, x: 0.5, y: 0.5, ringColor: '#4A7AE8', cardIds: ids.slice(g * 28, g * 28 + 28) });
  }
  const appState = { globes, icons: [], signs: [], spacePorts: [], templates: [], orphanCardIds: [], focusedGlobeId: null, openedCardId: null };
  const kv: Record<string, string> = { 'lum-app-state': JSON.stringify(appState), 'lum-view-mode': 'space' };
  const cardSvgs: Record<string, string> = {};
  const cardScenes: Record<string, string> = {};
  ids.forEach((id, i) => {
    kv[`lum-card-${id}-meta`] = JSON.stringify({
      headline: `Card ${i}`,
      textHtml: `<p>${randomText(i, 300)}</p>`,
      tags: ['bench', `t${i % 17}`],
      textPanelRatio: 0.4,
      createdAt: 1_700_000_000_000 + i,
      updatedAt: 1_700_000_000_000 + i,
    });
    cardSvgs[id] = `<svg xmlns="http://www.w3.org/2000/svg"><path d="M0 0 ${randomText(i + 7, SVG_BYTES - 80)}"/></svg>`;
    cardScenes[id] = JSON.stringify({ type: 'scene', elements: [{ points: randomText(i + 13, SCENE_BYTES - 60) }] });
  });
  return { localStorage: kv, blobs: { cardSvgs, cardScenes, iconPhotos: {} } };
}

function median(xs: number[]): number {
  const s = [...xs].sort((a, b) => a - b);
  return s[Math.floor(s.length / 2)];
}

function req<T>(r: IDBRequest<T>): Promise<T> {
  return new Promise((ok, ko) => {
    r.onsuccess = () => ok(r.result);
    r.onerror = () => ko(r.error);
  });
}

function txDone(tx: IDBTransaction): Promise<void> {
  return new Promise((ok, ko) => {
    tx.oncomplete = () => ok();
    tx.onerror = () => ko(tx.error);
    tx.onabort = () => ko(tx.error);
  });
}

const RAW_STORES = ['cardSvgs', 'cardScenes', 'iconPhotos', 'cardText'] as const;

async function openRaw(): Promise<IDBDatabase> {
  const r = indexedDB.open('bench-raw', 1);
  r.onupgradeneeded = () => {
    for (const s of RAW_STORES) r.result.createObjectStore(s);
  };
  return req(r);
}

/** The same values as one bare transaction of puts, then read back whole. */
async function rawRoundTrip(db: IDBDatabase, bundle: UniverseBundle, records: Record<string, object>): Promise<number> {
  const t = performance.now();
  const w = db.transaction([...RAW_STORES], 'readwrite');
  const put = (store: string, entries: Record<string, unknown>) => {
    const os = w.objectStore(store);
    os.clear();
    for (const [k, v] of Object.entries(entries)) os.put(v, k);
  };
  put('cardSvgs', bundle.blobs.cardSvgs ?? {});
  put('cardScenes', bundle.blobs.cardScenes ?? {});
  put('iconPhotos', bundle.blobs.iconPhotos ?? {});
  put('cardText', records);
  await txDone(w);
  const r = db.transaction([...RAW_STORES], 'readonly');
  await Promise.all(RAW_STORES.flatMap((s) => [req(r.objectStore(s).getAll()), req(r.objectStore(s).getAllKeys())]));
  return performance.now() - t;
}

async function started(): Promise<{ blobs: BlobStore; cardText: CardTextStore }> {
  const blobs = createBlobStore();
  const cardText = createCardTextStore();
  await blobs.init();
  await cardText.init();
  return { blobs, cardText };
}

async function run() {
  console.log = () => {};
  const generated = generate();
  const records: Record<string, object> = {};
  for (const [k, v] of Object.entries(generated.localStorage)) {
    const m = /^lum-card-(.*)-meta$/.exec(k);
    if (m) records[m[1]] = JSON.parse(v) as object;
  }
  let bytes = 0;
  for (const m of Object.values(generated.blobs)) for (const v of Object.values(m ?? {})) bytes += String(v).length;

  let live = await started();
  await unpackBundle(generated, live);
  const raw = await openRaw();

  const ours: number[] = [];
  const base: number[] = [];
  const phases = { pack: [] as number[], unpack: [] as number[], load: [] as number[] };
  let packedCards = 0;
  const ourRound = async (): Promise<void> => {
    const t = performance.now();
    const bundle = packCurrentBundle(live);
    const packed = performance.now();
    await unpackBundle(bundle, live);
    const unpacked = performance.now();
    live.blobs.close();
    live.cardText.close();
    // What the reloaded window does first: load both stores.
    live = await started();
    const end = performance.now();
    ours.push(end - t);
    phases.pack.push(packed - t);
    phases.unpack.push(unpacked - packed);
    phases.load.push(end - unpacked);
    packedCards = Object.keys(bundle.blobs.cardSvgs ?? {}).length;
  };
  const baseRound = async (): Promise<void> => {
    base.push(await rawRoundTrip(raw, generated, records));
  };
  for (let i = 0; i < ROUNDS; i++) {
    // Alternate which side goes first so neither gains from a warm cache.
    if (i % 2 === 0) {
      await baseRound();
      await ourRound();
    } else {
      await ourRound();
      await baseRound();
    }
  }
  const split = { pack: median(phases.pack), unpack: median(phases.unpack), load: median(phases.load) };
  return { ours: median(ours), base: median(base), split, bytes, packedCards, loaded: Object.keys(live.cardText.snapshot()).length };
}

/**
 * A full save's write of the same bundle into the universe database, with
 * and without reading it back and comparing content hashes.
 */
async function runSave() {
  console.log = () => {};
  console.warn = () => {};
  const generated = generate();
  const record = await createUniverseFromBundle('Bench', generated);
  setActiveUniverseId(record.id);
  const plain: number[] = [];
  const verified: number[] = [];
  const round = async (verify: boolean): Promise<void> => {
    const bundle = { ...generated };
    markPackedFor(bundle, record.id);
    const t = performance.now();
    const saved = verify ? await saveActiveUniverseBundleVerified(bundle, record.id) : await saveActiveUniverseBundle(bundle, record.id);
    (verify ? verified : plain).push(performance.now() - t);
    if (!saved) throw new Error('the bench save was refused');
  };
  for (let i = 0; i < ROUNDS; i++) {
    await round(i % 2 === 1);
    await round(i % 2 === 0);
  }
  return { plain: median(plain), verified: median(verified) };
}

declare global {
  interface Window {
    runBench: typeof run;
    runSaveBench: typeof runSave;
  }
}
window.runBench = run;
window.runSaveBench = runSave;
