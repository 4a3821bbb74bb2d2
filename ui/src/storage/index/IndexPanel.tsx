// The Index: every universe as a tree with its actions, jumps into any of
// them, and the problem report in the footer. Wires the panel to the
// universe operations and stores; the rows themselves are UniverseRow.

import { useCallback, useEffect, useMemo, useRef, useState, useSyncExternalStore } from 'react';
import { get as cardRecord, subscribeSummaries, summary } from '../../cards/meta';
import { isHost } from '../../host';
import { product } from '../../product';
import { onDeleteCard, onRenameCard } from '../../space/state/asyncOps/crossUniverseCards';
import { parseStoredAppState } from '../../space/state/appState';
import type { IndexJumpTarget, IndexPanelProps } from '../../space/shell/views';
import { storageEstimate } from '../facilities/estimate';
import { kvGet } from '../facilities/kv';
import { EVENT_CHECK_UPDATES, KEY_APP_STATE, KEY_VIEW_MODE, cardMetaKey, readViewMode } from '../keys';
import { isSwitchGuardHeld } from '../switchGuard';
import { duplicateUniverse } from '../universes/duplicate';
import { createNewUniverse, deleteUniverseAndSweep, renameUniverseAndRefresh } from '../universes/operations';
import { getUniverse, listUniverseMetas } from '../universes/registry';
import type { UniverseMeta, UniverseRecord } from '../universes/types';
import { onUniverseListChanged, windowActions } from '../universes/windowContext';
import { VERSE_ACCEPT, openVerseFile } from '../verse/open';
import { saveUniverseToFile } from '../verse/saveToFile';
import { exportUniverseAsJsonCanvas } from '../export/exportCanvas';
import { bundlePreview, livePreview, type PreviewData } from './cardPreview';
import { readExpansion, toggled, writeExpansion, type Expansion } from './expansion';
import { formatMb } from './format';
import { forgetCollapsed, toLoad, type Loaded } from './loaded';
import { ReportPanel } from './ReportPanel';
import { openSupportEmail, saveDiagnosticFile } from './report';
import { EMPTY_TREE, buildUniverseTree, headlineFromRecordText, type UniverseTree } from './tree';
import { UniverseRow } from './UniverseRow';
import './index.css';

export const deleteQuestion = (name: string): string =>
  `Delete "${name}"?\n\nThis removes the universe. Blobs (drawings, photos) are kept — they may still be referenced by other universes.`;

/** The open universe first, then the others by name in locale order. */
export function orderUniverses(metas: readonly UniverseMeta[], openId: string): UniverseMeta[] {
  const open = metas.filter((m) => m.id === openId);
  const others = metas.filter((m) => m.id !== openId).sort((a, b) => a.name.localeCompare(b.name));
  return [...open, ...others];
}

export function treeOfRecord(record: UniverseRecord): UniverseTree {
  const ls = record.bundle?.localStorage ?? {};
  const text = ls[KEY_APP_STATE];
  if (text === undefined) return EMPTY_TREE;
  const state = parseStoredAppState(text);
  if (!state) {
    let error: unknown = new Error('no app state');
    try {
      JSON.parse(text);
    } catch (err) {
      error = err;
    }
    console.warn('[index] failed to parse bundle for', record.name, error);
    return EMPTY_TREE;
  }
  return buildUniverseTree(state, (id) => headlineFromRecordText(Object.hasOwn(ls, cardMetaKey(id)) ? ls[cardMetaKey(id)] : undefined));
}

export interface IndexDeps {
  listMetas(): Promise<UniverseMeta[]>;
  load(id: string): Promise<UniverseRecord | undefined>;
}

const storeDeps: IndexDeps = { listMetas: listUniverseMetas, load: getUniverse };

function useSummaryTick(): number {
  const tick = useRef(0);
  return useSyncExternalStore(
    useCallback((cb: () => void) => subscribeSummaries(() => ((tick.current += 1), cb())), []),
    () => tick.current,
  );
}

export function IndexPanel(props: IndexPanelProps & { deps?: IndexDeps }) {
  const { state, universeId, pinned, problemReport, onPinnedChange, onClose, onJump, onApply } = props;
  const deps = props.deps ?? storeDeps;
  const [metas, setMetas] = useState<UniverseMeta[]>([]);
  const [expansion, setExpansion] = useState<Expansion>(readExpansion);
  const [loaded, setLoaded] = useState<ReadonlyMap<string, Loaded>>(new Map());
  const [reportOpen, setReportOpen] = useState(problemReport > 0);
  const [usage, setUsage] = useState<number | null>(null);
  const [persisted, setPersisted] = useState<boolean | null>(null);
  const fileInput = useRef<HTMLInputElement>(null);
  const stateRef = useRef(state);
  stateRef.current = state;
  const summaryTick = useSummaryTick();
  const mode = readViewMode(kvGet(KEY_VIEW_MODE));

  useEffect(() => {
    let live = true;
    const reload = (): void => {
      deps
        .listMetas()
        .then((m) => live && setMetas(m))
        .catch((err: unknown) => console.warn('[index] could not list universes:', err));
      void storageEstimate().then((e) => {
        if (!live) return;
        setUsage(e.usage);
        setPersisted(e.persisted);
      });
    };
    reload();
    const stop = onUniverseListChanged(reload);
    return () => {
      live = false;
      stop();
    };
  }, [deps]);

  useEffect(() => {
    if (problemReport > 0) setReportOpen(true);
  }, [problemReport]);

  useEffect(() => {
    if (pinned) return;
    const onKey = (e: KeyboardEvent): void => {
      if (e.key === 'Escape') onClose();
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, [pinned, onClose]);

  const changeExpansion = useCallback((fn: (e: Expansion) => Expansion) => {
    setExpansion((e) => {
      const next = fn(e);
      writeExpansion(next);
      return next;
    });
  }, []);

  // Other universes: loaded when expanded, once per saved version.
  useEffect(() => {
    setLoaded((l) => (l.size === forgetCollapsed(l, expansion.u).size ? l : forgetCollapsed(l, expansion.u)));
    for (const m of toLoad(metas, expansion.u, universeId, loaded)) {
      setLoaded((l) => new Map(l).set(m.id, { status: 'loading', updatedAt: m.updatedAt }));
      deps
        .load(m.id)
        .then((record) => {
          if (!record) throw new Error('not found');
          setLoaded((l) => (l.get(m.id)?.updatedAt === m.updatedAt ? new Map(l).set(m.id, { status: 'ready', updatedAt: m.updatedAt, record }) : l));
        })
        .catch((err: unknown) => {
          console.warn('[index] failed to load universe', m.id, err);
          setLoaded((l) => {
            const next = new Map(l);
            next.delete(m.id);
            return next;
          });
        });
    }
  }, [metas, expansion.u, universeId, loaded, deps]);

  // Rebuilt when a card record changes too (the summary tick counts those).
  const openTree = useMemo(() => {
    void summaryTick;
    return buildUniverseTree(state, (id) => cardRecord(id)?.headline?.trim() || 'Untitled');
  }, [state, summaryTick]);
  const otherTrees = useMemo(() => {
    const out = new Map<string, UniverseTree>();
    for (const [id, l] of loaded) if (l.status === 'ready') out.set(id, treeOfRecord(l.record));
    return out;
  }, [loaded]);

  const jump = useCallback(
    (target: IndexJumpTarget) => {
      if (isSwitchGuardHeld()) {
        console.warn('[guard] index jump ignored — a universe switch is already in progress');
        return;
      }
      onJump(target);
    },
    [onJump],
  );

  const live = useMemo(() => ({ getState: () => stateRef.current, apply: onApply }), [onApply]);
  const fail = (what: string) => (err: unknown) => console.error(`[index] ${what} failed:`, err);

  const previewFor = (uid: string) => (cardId: string): PreviewData => {
    if (uid === universeId) return livePreview(cardRecord(cardId), summary(cardId));
    const l = loaded.get(uid);
    return l?.status === 'ready' ? bundlePreview(l.record.bundle, cardId) : livePreview(undefined, { headline: '', textPlain: '', svg: null });
  };

  const liveNames = (): string[] => [
    ...metas.map((m) => m.name),
    ...stateRef.current.globes.map((g) => g.title),
    ...(stateRef.current.cubes ?? []).map((c) => c.title),
    ...[...openTree.globes, ...openTree.cubes].flatMap((h) => h.cards.map((c) => c.title)),
    ...openTree.unfiled.map((c) => c.title),
  ];

  return (
    <div className="lum-index" data-pinned={pinned || undefined}>
      <header className="lum-index-header">
        <h2>Index</h2>
        <button
          type="button"
          className="lum-index-pin"
          aria-pressed={pinned}
          aria-label={pinned ? 'Unpin index' : 'Pin index'}
          title={pinned ? 'Unpin — close after jumping' : 'Pin — keep the Index open while you work (survives universe switches)'}
          onClick={() => onPinnedChange(!pinned)}
        >
          {pinned ? '📌' : '📍'}
        </button>
        <button type="button" className="lum-index-close" aria-label="Close index" title={pinned ? 'Close' : 'Close (Esc)'} onClick={onClose}>
          ×
        </button>
      </header>

      <ul className="lum-index-universes">
        {orderUniverses(metas, universeId).map((m) => {
          const current = m.id === universeId;
          const expanded = expansion.u.includes(m.id);
          const l = loaded.get(m.id);
          const tree: UniverseTree | 'loading' | null = !expanded
            ? null
            : current
              ? openTree
              : l?.status === 'ready'
                ? (otherTrees.get(m.id) ?? EMPTY_TREE)
                : 'loading';
          return (
            <UniverseRow
              key={m.id}
              meta={m}
              current={current}
              mode={current ? mode : m.viewMode}
              tree={tree}
              expandedHosts={expansion.g}
              unfiledOpen={expansion.f.includes(m.id)}
              preview={previewFor(m.id)}
              onToggle={() => changeExpansion((e) => toggled(e, 'u', m.id))}
              onToggleHost={(id) => changeExpansion((e) => toggled(e, 'g', id))}
              onToggleUnfiled={() => changeExpansion((e) => toggled(e, 'f', m.id))}
              onJump={jump}
              onRename={(name) => void renameUniverseAndRefresh(m.id, name).catch(fail('rename'))}
              onDuplicate={() => void duplicateUniverse(m.id).catch(fail('duplicate'))}
              onSaveFile={() => void saveUniverseToFile(m.id)}
              onExportCanvas={() => void exportUniverseAsJsonCanvas(m.id)}
              onDelete={() => {
                if (windowActions().confirm(deleteQuestion(m.name))) void deleteUniverseAndSweep(m.id).catch(fail('delete'));
              }}
              onDeleteCard={(cardId, title) => void onDeleteCard(live, m.id, cardId, title === 'Untitled' ? '' : title)}
              onRenameCard={(cardId, title) => void onRenameCard(m.id, cardId, title)}
            />
          );
        })}
      </ul>

      <footer className="lum-index-footer">
        <div className="lum-index-actions">
          <button type="button" title="Start a brand-new universe with one empty globe (space mode)" onClick={() => void createNewUniverse().catch(fail('new universe'))}>
            + New
          </button>
          <button type="button" title="Open a .verse file (one someone sent you) — adds it as a new universe" onClick={() => fileInput.current?.click()}>
            Open a .verse file
          </button>
          <input
            ref={fileInput}
            type="file"
            accept={VERSE_ACCEPT}
            hidden
            onChange={(e) => {
              const file = e.target.files?.[0];
              e.target.value = '';
              if (file) void openVerseFile(file);
            }}
          />
          {isHost() && (
            <button type="button" title="Check for app updates" onClick={() => window.dispatchEvent(new Event(EVENT_CHECK_UPDATES))}>
              Check for Updates
            </button>
          )}
          <button
            type="button"
            aria-pressed={reportOpen}
            title="Something broke? Save a diagnostic file (technical logs only — never your notes) and choose whether to email it"
            onClick={() => setReportOpen((o) => !o)}
          >
            Report a Problem
          </button>
        </div>
        <div className="lum-index-status">
          <span title="App version">v{product.version}</span>
          {!isHost() &&
            (persisted === true ? (
              <span className="lum-index-persist" title="Persistent storage GRANTED — the browser will not auto-evict your data.">
                Persistent
              </span>
            ) : (
              <span className="lum-index-persist lum-index-persist--risk" title="Persistent storage DENIED — your data could be evicted under storage pressure.">
                At Risk
              </span>
            ))}
          {usage !== null && (
            <span title="Approximate storage used (OS estimate; settles to the true size after you relaunch the app)">Storage (est.) {formatMb(usage)}</span>
          )}
        </div>
        {reportOpen && <ReportPanel onSave={() => saveDiagnosticFile({ liveNames })} onEmail={(path) => openSupportEmail(path)} />}
      </footer>
    </div>
  );
}
