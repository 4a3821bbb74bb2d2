// The main window's root component. It owns the live app state of the
// window's universe (through its session) and the window-level state around
// it, draws the header, banner, dialogs, palette and tours, and mounts the
// views other parts of the app supply.

import { useCallback, useEffect, useMemo, useRef, useState, useSyncExternalStore } from 'react';
import './styles/fonts';
import './styles/theme.css';
import './styles/shell.css';
import { invalidateSummary } from '../../cards/meta';
import { isHost } from '../../host';
import { useUniverseInfo } from './useUniverseInfo';
import { announceUniverseDrawn } from './universeDrawn';
import { product } from '../../product';
import { sessionSet } from '../../storage/facilities/session';
import { EVENT_OPEN_LINK_CALENDAR, SESSION_INDEX_JUMP, type ViewMode } from '../../storage/keys';
import { saveStatus, SAVE_STATUS_TICK_MS } from '../../storage/saveStatus';
import { TermsGate } from '../../storage/boot/TermsGate';
import { acceptTerms, termsNeeded } from '../../storage/boot/terms';
import { switchToUniverse } from '../../storage/universes/operations';
import { useTimerRegistry } from '../alerts/timers/useTimerRegistry';
import { useWeekAdvance } from '../templates/calendar/useWeekAdvance';
import type { UniverseRecord } from '../../storage/universes/types';
import { notifyUniverseListChanged, windowActions } from '../../storage/universes/windowContext';
import type { SpaceCanvasProps } from '../canvas/types';
import { duplicateInGallery } from '../state/asyncOps/galleryCopy';
import { sendToUniverse } from '../state/asyncOps/sendToUniverse';
import {
  createCard,
  createCube,
  createGlobe,
  createMindMap,
  createSign,
  deleteMindMap,
  onCardClick,
  onCubeFocus,
  onFocus,
  onUnfocus,
  openMindMapMaker,
  type Dialogs,
  type Selection,
} from '../state/ops';
import { applyStartingFocus, takeIndexJump } from '../state/startingFocus';
import type { AppState, Id } from '../state/types';
import { useAlerts } from '../alerts/store';
import { useCanvasSearch } from '../search/canvasSearch';
import { useShellKeys } from './useShellKeys';
import { Header } from './header/Header';
import { buildMenus, missingCommands, mountedOf, type MenuAction, type MenuCommand } from './header/menus';
import { openHelpDocument, showEmojiPicker } from './hostActions';
import { revealSafetyCopies } from '../../host/safetyCopies';
import { iconPhotoStore, iconPhotosOf } from './iconPhotos';
import { markNewSign } from '../items/newSigns';
import { jumpHere, pendingJump } from './indexJump';
import { DockBar } from './DockBar';
import { MainView } from './MainView';
import { Overlays, shownCard } from './Overlays';
import { CreatePalette, paletteMissing, type PaletteChoice } from './palette/CreatePalette';
import { readIndexPinned, readStillMode, writeIndexPinned, writeStillMode } from './prefs';
import { shellServices, shellViews } from './registry';
import { createShellSession } from './session';
import { StorageWarningBanner } from './StorageWarningBanner';
import { applyViewMode, readStoredViewMode } from './theme';
import { TourPlayer } from './tours/TourPlayer';
import { UpdateBanner } from './UpdateBanner';
import { tourById, type TourId } from './tours/tours';
import { readToursDone, recordTourDone } from './tours/toursDone';
import {
  canvasCovered,
  CLOSED_SEARCH,
  indexInset,
  initialUi,
  toggleGrid,
  undoOffered,
  withDialogs,
  type HostKind,
  type ShellDialogs,
  type ShellUi,
} from './uiState';
import type { IndexJumpTarget, ShellServices, ShellViews } from './views';

export interface MainWindowProps {
  /** The universe the window was loaded with. */
  universe: UniverseRecord;
  /** Its app state as read at start (the Index's pending jump is applied here). */
  initialState: AppState;
  views?: ShellViews;
  services?: ShellServices;
}

const dialogs: Dialogs = {
  alert: (text) => windowActions().alert(text),
  confirm: (text) => windowActions().confirm(text),
};

export function MainWindow({ universe, initialState, views = shellViews, services = shellServices }: MainWindowProps) {
  const [{ session, jump }] = useState(() => {
    const pending = takeIndexJump();
    return { session: createShellSession(applyStartingFocus(initialState, pending)), jump: pending };
  });
  const { store, history, storageWarning } = session;

  useEffect(() => session.connect(), [session]);
  useEffect(() => announceUniverseDrawn(), []);

  const state = useSyncExternalStore(
    useCallback((cb: () => void) => store.subscribe(() => cb()), [store]),
    store.getState,
  );
  const status = useSyncExternalStore(saveStatus.subscribe, saveStatus.get);
  const warning = useSyncExternalStore(storageWarning.subscribe, storageWarning.get);
  const historySteps = useSyncExternalStore(history.subscribe, () => `${history.canUndo()}/${history.canRedo()}`);

  const [ui, setUi] = useState<ShellUi>(() =>
    initialUi({ viewMode: readStoredViewMode(), still: readStillMode(), indexPinned: readIndexPinned() }),
  );
  const { name: universeName, others, allIds, storageAtRisk } = useUniverseInfo(universe.id, universe.name);
  const timers = useTimerRegistry(state.templates, universe.id, universeName, allIds);
  useWeekAdvance(store, history);
  const [gate, setGate] = useState(() => termsNeeded());
  const [toursDone, setToursDone] = useState(readToursDone);
  const [justCreated, setJustCreated] = useState<Id | null>(null);
  const [, setTick] = useState(0);
  const mainRef = useRef<HTMLElement>(null);
  const photos = useMemo(() => iconPhotoStore(), []);

  const CardEditor = views.cardEditor;
  // Only a card the editor visibly shows holds undo back and covers the canvas.
  const cardOpen = CardEditor !== undefined && shownCard(state) !== null;
  const covered = canvasCovered(ui, cardOpen);
  const tourShown = ui.dialogs.tour !== null;

  // The latest values for listeners installed once.
  const latest = useRef({ ui, cardOpen, covered, blocked: tourShown || gate });
  latest.current = { ui, cardOpen, covered, blocked: tourShown || gate };

  const apply = useCallback((op: (s: AppState) => AppState) => store.apply(op), [store]);
  const patchUi = useCallback((fn: (u: ShellUi) => ShellUi) => setUi(fn), []);

  // ---- ticks, window events, history availability ----
  useEffect(() => {
    const id = setInterval(() => setTick((t) => t + 1), SAVE_STATUS_TICK_MS);
    return () => clearInterval(id);
  }, []);

  useEffect(() => {
    const open = (): void => patchUi((u) => withDialogs(u, { calendarHelp: true }));
    window.addEventListener(EVENT_OPEN_LINK_CALENDAR, open);
    return () => window.removeEventListener(EVENT_OPEN_LINK_CALENDAR, open);
  }, [patchUi]);

  useEffect(() => {
    history.setEnabled(ui.mainView !== 'mindMapGrid');
  }, [history, ui.mainView]);

  useEffect(() => {
    if (jump?.mindMapKey) services.openMindMap?.(jump.mindMapKey);
  }, [jump, services]);

  // ---- operations ----
  const closeCard = useCallback(() => {
    const id = store.getState().openedCardId;
    if (id === null) return;
    invalidateSummary(id);
    apply((s) => ({ ...s, openedCardId: null }));
    setJustCreated(null);
  }, [apply, store]);

  // A card that left every list (deleted, undone) is no longer open.
  const staleOpenCard = CardEditor !== undefined && state.openedCardId !== null && !cardOpen;
  useEffect(() => {
    if (staleOpenCard) apply((s) => (s.openedCardId !== null && shownCard(s) === null ? { ...s, openedCardId: null } : s));
  }, [staleOpenCard, apply]);

  const draftCard = useCallback(
    (cardId: Id) => {
      const draft = services.draftInNewWindow;
      if (!draft) return;
      void draft(cardId).then((opened) => {
        if (opened && store.getState().openedCardId === cardId) closeCard();
      });
    },
    [services, store, closeCard],
  );

  const newCard = useCallback(() => {
    const made = createCard(store.getState(), dialogs);
    if (made.id === null) return;
    store.replace(made.state);
    setJustCreated(made.id);
  }, [store]);

  const created = useCallback(
    (make: (s: AppState) => { state: AppState }) => store.replace(make(store.getState()).state),
    [store],
  );

  const openIconEditor = useCallback(
    (iconId: string) => {
      if (views.iconEditor) patchUi((u) => withDialogs(u, { iconEditor: iconId }));
    },
    [views.iconEditor, patchUi],
  );
  const openElements = useCallback(() => {
    if (views.elementsPicker) patchUi((u) => withDialogs(u, { elementsPicker: true }));
  }, [views.elementsPicker, patchUi]);
  const openLinePicker = useCallback(() => {
    patchUi((u) => (views.linePicker ? withDialogs({ ...u, openMenu: null }, { linePicker: true }) : { ...u, openMenu: null }));
  }, [views.linePicker, patchUi]);
  const requestDelete = useCallback(
    (kind: HostKind, id: Id) => {
      if (!views.deleteConfirm) return;
      patchUi((u) => withDialogs(u, kind === 'globe' ? { globeDelete: id, cubeDelete: null } : { cubeDelete: id, globeDelete: null }));
    },
    [views.deleteConfirm, patchUi],
  );

  const showGrid = useCallback(
    (grid: 'globeGrid' | 'mindMapGrid') => {
      const out = toggleGrid(latest.current.ui, grid);
      if (out.clearFocus) apply(onUnfocus);
      // A menu entry may have asked for this: the menu closes with it.
      setUi({ ...out.ui, openMenu: null });
    },
    [apply],
  );

  const focusHost = useCallback(
    (kind: HostKind, id: Id) => {
      const s = store.getState();
      const out = kind === 'globe' ? onFocus(s, latest.current.ui.selection, id) : onCubeFocus(s, latest.current.ui.selection, id);
      store.replace(out.state);
      patchUi((u) => ({ ...u, mainView: 'canvas', selection: out.selection }));
    },
    [store, patchUi],
  );

  const openMap = useCallback((key: string) => services.openMindMap?.(key), [services]);
  const newMap = useCallback(() => {
    const made = createMindMap(store.getState());
    store.replace(made.state);
    openMap(made.key);
  }, [store, openMap]);
  const openCard = useCallback((cardId: Id) => apply((s) => onCardClick(s, cardId)), [apply]);

  const toggleIndex = useCallback(() => {
    if (!views.indexPanel) return;
    patchUi((u) => ({ ...u, indexOpen: !u.indexOpen, problemReport: 0 }));
    notifyUniverseListChanged();
  }, [patchUi, views.indexPanel]);

  const setPinned = useCallback(
    (pinned: boolean) => {
      writeIndexPinned(pinned);
      patchUi((u) => ({ ...u, indexPinned: pinned }));
    },
    [patchUi],
  );

  const jumpTo = useCallback(
    (target: IndexJumpTarget) => {
      if (target.universeId === universe.id) {
        const out = jumpHere(store.getState(), latest.current.ui, target);
        store.replace(out.state);
        setUi(out.ui);
        if (out.mindMapKey) openMap(out.mindMapKey);
        return;
      }
      try {
        sessionSet(SESSION_INDEX_JUMP, JSON.stringify(pendingJump(target)));
      } catch {
        /* the switch still happens; only the jump is lost */
      }
      switchToUniverse(target.universeId).catch((err: unknown) => console.error('[universes] switch failed:', err));
    },
    [universe.id, store, openMap],
  );

  const setViewMode = useCallback(
    (mode: ViewMode) => {
      applyViewMode(mode);
      patchUi((u) => ({ ...u, viewMode: mode }));
    },
    [patchUi],
  );

  const toggleStill = useCallback(() => {
    const still = !latest.current.ui.still;
    writeStillMode(still);
    patchUi((u) => ({ ...u, still }));
  }, [patchUi]);

  const toggleSearch = useCallback(() => {
    patchUi((u) => ({ ...u, search: u.search.open ? CLOSED_SEARCH : { open: true, query: u.search.query } }));
  }, [patchUi]);

  const undo = useCallback(() => undoOffered(latest.current.ui, latest.current.cardOpen) && history.undo(), [history]);
  const redo = useCallback(() => undoOffered(latest.current.ui, latest.current.cardOpen) && history.redo(), [history]);

  const togglePalette = useCallback(() => patchUi((u) => ({ ...u, palette: !u.palette })), [patchUi]);

  const runCommand = useCallback(
    (command: MenuCommand): void => {
      switch (command) {
        case 'createCard':
          return newCard();
        case 'createGlobe':
          return created((s) => createGlobe(s));
        case 'createCube':
          return created((s) => createCube(s));
        case 'createSign':
          return created((s) => {
            const made = createSign(s);
            markNewSign(made.id);
            return made;
          });
        case 'newIcon':
          return openIconEditor('new');
        case 'elements':
          return openElements();
        case 'linePicker':
          return openLinePicker();
        case 'emoji':
          return showEmojiPicker();
        case 'togglePalette':
          return togglePalette();
        case 'daywheel':
          return services.openTodayWindow?.();
        case 'globeGrid':
        case 'mindMapGrid':
          return showGrid(command);
        case 'mindMapMaker': {
          if (!services.openMindMap) return;
          const made = openMindMapMaker(store.getState());
          store.replace(made.state);
          return openMap(made.key);
        }
        case 'userGuide':
        case 'universeMap':
        case 'cubePrez':
          void openHelpDocument(command);
          return;
        case 'linkCalendar':
          return patchUi((u) => withDialogs(u, { calendarHelp: true }));
        case 'whatsNew':
          return patchUi((u) => withDialogs(u, { whatsNew: true }));
        case 'shortcuts':
          return patchUi((u) => withDialogs(u, { shortcuts: true }));
        case 'safetyCopies':
          void revealSafetyCopies();
          return;
        case 'reportProblem':
          patchUi((u) => ({ ...u, indexOpen: true, problemReport: u.problemReport + 1 }));
          return notifyUniverseListChanged();
      }
    },
    [newCard, created, openIconEditor, openElements, openLinePicker, togglePalette, services, showGrid, store, openMap, patchUi],
  );

  const choose = useCallback(
    (action: MenuAction) => {
      if (action.type === 'tour') patchUi((u) => withDialogs({ ...u, openMenu: null }, { tour: action.tour }));
      else runCommand(action.command);
    },
    [runCommand, patchUi],
  );

  const choosePalette = useCallback(
    (choice: PaletteChoice) => {
      const command: Record<PaletteChoice, MenuCommand> = {
        globe: 'createGlobe',
        cube: 'createCube',
        card: 'createCard',
        icon: 'newIcon',
        text: 'createSign',
        element: 'elements',
      };
      runCommand(command[choice]);
    },
    [runCommand],
  );

  // ---- global keys ----
  const saveNow = useCallback(() => void session.saveNow(), [session]);
  useShellKeys({ latest, store, photos, services, setUi, runCommand, saveNow, undo, redo, closeCard });

  // ---- derived props ----
  const missing = useMemo(() => missingCommands(mountedOf(views, services)), [views, services]);
  const menus = useMemo(
    () => buildMenus({ inHost: isHost(), paletteShown: ui.palette, toursDone, version: product.version, missing }),
    [ui.palette, toursDone, missing],
  );
  const [canUndo, canRedo] = historySteps.split('/').map((v) => v === 'true');
  const offered = undoOffered(ui, cardOpen);
  const iconPhotos = useMemo(() => iconPhotosOf(state.icons, photos), [state.icons, photos]);
  const live = useMemo(() => ({ getState: store.getState, apply }), [store, apply]);
  const inset = indexInset(ui);
  const canvasElement = useCallback(
    () => (latest.current.ui.mainView === 'canvas' && !latest.current.covered ? mainRef.current : null),
    [],
  );

  const onDialogs = useCallback((patch: Partial<ShellDialogs>) => patchUi((u) => withDialogs(u, patch)), [patchUi]);
  const canvasSearch = useCanvasSearch({ state, open: ui.search.open, query: ui.search.query, mode: ui.viewMode, inset, onOpenCard: openCard, onFocusHost: focusHost });
  const alerts = useAlerts(state);
  // The counter toggles the tray; either way an open popover closes.
  const toggleAlertTray = useCallback(
    () => patchUi((u) => withDialogs(u, { alertTray: !u.dialogs.alertTray, alertPopover: null })),
    [patchUi],
  );

  const Present = views.present;
  const canvasProps: SpaceCanvasProps = {
    state,
    selection: ui.selection,
    mode: ui.viewMode,
    // Nothing turns beneath the terms gate: it covers the universe until accepted.
    still: ui.still || gate,
    paused: covered,
    inset,
    snowGlobeShown: ui.snowGlobe,
    search: canvasSearch,
    dueCards: alerts.due,
    iconPhotos,
    otherUniverses: others,
    dialogs,
    onApply: apply,
    onSelectionChange: (selection: Selection) => patchUi((u) => ({ ...u, selection })),
    onIconClick: openIconEditor,
    onDeleteGlobe: (id) => requestDelete('globe', id),
    onDeleteCube: (id) => requestDelete('cube', id),
    onOpenAlertPopover: (hostKind, hostId, x, y) => {
      if (views.alertPopover) patchUi((u) => withDialogs(u, { alertPopover: { hostKind, hostId, x, y } }));
    },
    onSearchExit: () => patchUi((u) => ({ ...u, search: CLOSED_SEARCH })),
    onSendToUniverse: (kind, id, target) => sendToUniverse(live, kind, id, target),
    onDuplicateInGallery: (kind, id) => duplicateInGallery(live, kind, id),
    renderPresent: Present ? (kind, id) => <Present kind={kind} id={id} state={state} onApply={apply} /> : undefined,
  };

  const IndexPanel = views.indexPanel;
  const AlertTray = views.alertTray;
  const Dock = views.dock;
  const d = ui.dialogs;

  return (
    <div className="lum-shell" data-main-view={ui.mainView}>
      {warning.visible && <StorageWarningBanner quotaLike={warning.quotaLike} onDismiss={storageWarning.dismiss} />}
      <Header
        menus={menus}
        openMenu={ui.openMenu}
        indexOpen={ui.indexOpen}
        indexShown={views.indexPanel !== undefined}
        searchShown={views.searchBar !== undefined}
        still={ui.still}
        searchOpen={ui.search.open}
        canUndo={offered && canUndo}
        canRedo={offered && canRedo}
        viewMode={ui.viewMode}
        universeName={universeName}
        saveStatus={status}
        now={Date.now()}
        storageAtRisk={storageAtRisk}
        onOpenMenuChange={(openMenu) => patchUi((u) => ({ ...u, openMenu }))}
        onToggleIndex={toggleIndex}
        onChoose={choose}
        onToggleStill={toggleStill}
        onToggleSearch={toggleSearch}
        onUndo={undo}
        onRedo={redo}
        onViewModeChange={setViewMode}
      />
      <div className="lum-body">
        <MainView
          ref={mainRef}
          views={views}
          view={ui.mainView}
          search={ui.search}
          state={state}
          canvas={canvasProps}
          inset={inset}
          covered={covered}
          onApply={apply}
          onLeaveGrid={() => showGrid(ui.mainView === 'globeGrid' ? 'globeGrid' : 'mindMapGrid')}
          onFocusHost={focusHost}
          onOpenCard={openCard}
          onRequestDelete={requestDelete}
          onOpenMap={openMap}
          onNewMap={newMap}
          onDeleteMap={(key) => apply((s) => deleteMindMap(s, key, dialogs))}
          onSearchChange={(query) => patchUi((u) => ({ ...u, search: { open: true, query } }))}
          onSearchClose={() => patchUi((u) => ({ ...u, search: CLOSED_SEARCH }))}
        />
        {ui.indexOpen && (
          <aside className="lum-index-column" aria-label="Index">
            {IndexPanel && (
              <IndexPanel
                state={state}
                universeId={universe.id}
                pinned={ui.indexPinned}
                problemReport={ui.problemReport}
                onPinnedChange={setPinned}
                onClose={() => patchUi((u) => ({ ...u, indexOpen: false, problemReport: 0 }))}
                onJump={jumpTo}
                onApply={apply}
              />
            )}
          </aside>
        )}
      </div>

      {ui.mainView === 'canvas' && !covered && (
        <DockBar onCreateGlobe={() => runCommand('createGlobe')}>
          {Dock && (
            <Dock
              state={state}
              onOpenAlertTray={() => AlertTray && toggleAlertTray()}
              timerChips={timers.chips}
              onDismissTimer={timers.dismiss}
              onOpenUniverse={(id) => jumpTo({ universeId: id })}
            />
          )}
        </DockBar>
      )}

      {ui.palette && <CreatePalette missing={paletteMissing(missing)} onChoose={choosePalette} onClose={() => patchUi((u) => ({ ...u, palette: false }))} />}

      <Overlays
        views={views}
        state={state}
        dialogs={ui.dialogs}
        justCreatedCard={justCreated}
        onApply={apply}
        onCloseCard={closeCard}
        onDialogs={onDialogs}
        onDraftCard={services.draftInNewWindow ? draftCard : undefined}
        onFocusHost={focusHost}
      />

      {d.tour !== null && (
        <TourPlayer
          key={d.tour}
          tour={tourById(d.tour)}
          mode={ui.viewMode}
          canvasElement={canvasElement}
          onLeave={() => onDialogs({ tour: null })}
          onDone={() => {
            const id: TourId | null = latest.current.ui.dialogs.tour;
            if (id !== null) setToursDone(recordTourDone(id));
            patchUi((u) => withDialogs(u, { tour: null }));
          }}
        />
      )}
      <UpdateBanner onBeforeRelaunch={session.saveBeforeRelaunch} mode={ui.viewMode} />
      {gate && <TermsGate onAccept={() => acceptTerms()} onAccepted={() => setGate(false)} />}
    </div>
  );
}
