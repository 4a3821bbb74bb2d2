// The space canvas: the scaled stage with every item in its layer, the
// staging tray, the focused views, and the gestures that change the state.

import { useCallback, useEffect, useLayoutEffect, useMemo, useRef, useState, type PointerEvent as ReactPointerEvent, type ReactNode } from 'react';
import { createPortal } from 'react-dom';
import {
  cubesOf,
  findById,
  onCardClick,
  onCubeTitleChange,
  onPrivateChange,
  onReorderCardsOnCube,
  onReorderCardsOnGlobe,
  onRingColorChange,
  onRingsVisibleChange,
  onShrunkChange,
  onTitleChange,
  onUnfocus,
  onWireframeColorChange,
  SNOW_GLOBE_ID,
} from '../state/ops';
import type { Cube as CubeRecord, Globe as GlobeRecord, Id, Sign, Template } from '../state/types';
import { hostAlertState } from '../items/displayColours';
import { FocusedCubeView, type CubeView } from '../items/FocusedCubeView';
import { FocusedGlobeView } from '../items/FocusedGlobeView';
import type { GlobeView } from '../items/Globe';
import { cancelAllGestures } from '../items/pointer';
import { CanvasController, type CanvasUi, type CardDrag } from './controller';
import { CubeBody, FreeSlot, GlobeSlot, GlobeBody, IconSlot, MoonSlot, PortSlot, RiderSlot, SignSlot, TemplateSlot } from './slots';
import { CardGhost, StagingTray } from './StagingTray';
import { computeLayout, type CubePlace, type GlobePlace } from './geometry/layout';
import type { Rect } from './geometry/rects';
import { computeStage, type Stage } from './geometry/stage';
import { SnowGlobe } from './SnowGlobe';
import type { HostKind, SpaceCanvasProps } from './types';
import './canvas.css';
import '../items/items.css';

export const TOAST_MS = 2200;
export const SHAKE_MS = 500;

function useStage(inset: number): Stage {
  const [size, setSize] = useState(() => ({ w: window.innerWidth, h: window.innerHeight }));
  useEffect(() => {
    const on = () => setSize({ w: window.innerWidth, h: window.innerHeight });
    window.addEventListener('resize', on);
    return () => window.removeEventListener('resize', on);
  }, []);
  return useMemo(() => computeStage(size.w, size.h, inset), [size.w, size.h, inset]);
}

export function SpaceCanvas(props: SpaceCanvasProps) {
  const { state, selection, mode, inset } = props;
  const stage = useStage(inset);
  const cubes = cubesOf(state);
  const layout = useMemo(
    () => computeLayout(state, stage),
    // The layout depends on the placed collections only.
    [state.globes, state.icons, state.spacePorts, state.templates, cubes, stage],
  );
  const searching = !!props.search && props.search.query.trim() !== '';
  // Hidden (paused) counts as still: nothing turns while the canvas is not drawn.
  const still = props.still || searching || props.paused;

  const [snow, setSnow] = useState({ x: 0.5, y: 0.5 });
  const [traySelection, setTraySelection] = useState<readonly Id[]>([]);
  const [cardDrag, setCardDrag] = useState<CardDrag | null>(null);
  const [toast, setToast] = useState<{ text: string; n: number } | null>(null);
  const [shakeId, setShakeId] = useState<Id | null>(null);
  const [globeView, setGlobeView] = useState<{ id: Id | null; view: GlobeView }>({ id: null, view: 'sphere' });
  const [cubeView, setCubeView] = useState<{ id: Id | null; view: CubeView }>({ id: null, view: 'cube' });
  const [box, setBox] = useState<Rect | null>(null);

  const root = useRef<HTMLDivElement>(null);
  const stageEl = useRef<HTMLDivElement>(null);
  const tray = useRef<HTMLDivElement>(null);
  const marquee = useRef<HTMLDivElement>(null);
  const band = useRef<HTMLDivElement>(null);
  const selBox = useRef<HTMLDivElement>(null);
  const ghost = useRef<HTMLDivElement>(null);
  const local = useRef({ traySelection, snow });
  local.current = { traySelection, snow };

  const toastTimer = useRef(0);
  const shakeTimer = useRef(0);
  const ui = useMemo<CanvasUi>(
    () => ({
      root: () => root.current,
      stageEl: () => stageEl.current,
      trayEl: () => tray.current,
      marqueeEl: () => marquee.current,
      bandEl: () => band.current,
      selectionBoxEl: () => selBox.current,
      ghostEl: () => ghost.current,
      traySelection: () => local.current.traySelection,
      setTraySelection: (ids) => setTraySelection([...ids]),
      setCardDrag,
      showToast: (text) => {
        window.clearTimeout(toastTimer.current);
        setToast((t) => ({ text, n: (t?.n ?? 0) + 1 }));
        toastTimer.current = window.setTimeout(() => setToast(null), TOAST_MS);
      },
      shakeCube: (id) => {
        window.clearTimeout(shakeTimer.current);
        setShakeId(id);
        shakeTimer.current = window.setTimeout(() => setShakeId(null), SHAKE_MS);
      },
      snowPosition: () => local.current.snow,
      setSnowPosition: setSnow,
    }),
    [],
  );
  const ctlRef = useRef<CanvasController | null>(null);
  ctlRef.current ??= new CanvasController(ui);
  const ctl = ctlRef.current;
  ctl.update(props, stage, layout);

  useEffect(
    () => () => {
      cancelAllGestures();
      window.clearTimeout(toastTimer.current);
      window.clearTimeout(shakeTimer.current);
    },
    [],
  );

  // Cards that leave the tray leave its selection.
  useEffect(() => {
    setTraySelection((sel) => {
      const kept = sel.filter((id) => state.orphanCardIds.includes(id));
      return kept.length === sel.length ? sel : kept;
    });
  }, [state.orphanCardIds]);

  useEffect(() => {
    const key = (e: KeyboardEvent) => {
      if (e.key === 'Escape') ctl.onEscape();
    };
    window.addEventListener('keydown', key, true);
    return () => window.removeEventListener('keydown', key, true);
  }, [ctl]);

  const focusedGlobe = findById(state.globes, state.focusedGlobeId);
  const focusedCube = focusedGlobe ? undefined : findById(cubes, state.focusedCubeId ?? null);
  const focused = !!focusedGlobe || !!focusedCube;

  // The selection box, on the next frame after the selection changes, and
  // every 250 ms while it holds something that moves by itself.
  useLayoutEffect(() => {
    // A lone template shows its own highlight; any other lone item would show
    // none (gallery globes are drawn on a shared surface), so it gets the box.
    const boxed = selection.length >= 2 || (selection.length === 1 && !state.templates.some((t) => t.id === selection[0]));
    if (!boxed || searching || focused) {
      setBox(null);
      return;
    }
    const measure = () => {
      const next = ctl.selectionRect(selection);
      setBox((prev) => (sameRect(prev, next) ? prev : next));
    };
    const raf = requestAnimationFrame(measure);
    const moving = selection.some((id) => {
      const k = layout.globes.get(id)?.binding.kind ?? layout.cubes.get(id)?.binding.kind;
      return k === 'moon' || k === 'rider';
    });
    const timer = moving ? window.setInterval(measure, 250) : 0;
    return () => {
      cancelAnimationFrame(raf);
      window.clearInterval(timer);
    };
  }, [selection, layout, searching, focused, ctl, props.snowGlobeShown, snow, state.templates]);

  const selected = useMemo(() => new Set(selection), [selection]);
  const due = props.dueCards;
  const search = searching ? props.search : undefined;
  const reg = ctl.registry;
  // 2D surfaces are drawn at the pixels they cover on screen.
  const resolution = stage.scale * (window.devicePixelRatio || 1);

  const onDoubleClickPress = useCallback(
    (kind: HostKind, id: Id) => (e: ReactPointerEvent) => {
      if (!ctl.takeDoubleClick(e)) return;
      if (kind === 'globe') setGlobeView({ id, view: 'grid' });
      else setCubeView({ id, view: 'grid' });
    },
    [ctl],
  );

  const apply = props.onApply;
  const universes = props.otherUniverses ?? [];

  let content: ReactNode;
  if (focusedGlobe) {
    const id = focusedGlobe.id;
    content = (
      <div className="lum-focused-wrap" onPointerDownCapture={onDoubleClickPress('globe', id)}>
        <FocusedGlobeView
          globe={focusedGlobe}
          view={globeView.id === id ? globeView.view : 'sphere'}
          mode={mode}
          still={still}
          universes={universes}
          matchedCardIds={search?.matchedCardIds}
          alertCardIds={due?.alertCardIds}
          highlightCardIds={due?.highlightCardIds}
          present={props.renderPresent?.('globe', id)}
          onViewChange={(view) => setGlobeView({ id, view })}
          onUnfocus={() => apply(onUnfocus)}
          onShrunkChange={(v) => apply((s) => onShrunkChange(s, id, v))}
          onRingColorChange={(c) => apply((s) => onRingColorChange(s, id, c))}
          onWireframeColorChange={(c) => apply((s) => onWireframeColorChange(s, id, c))}
          onRingsVisibleChange={(v) => apply((s) => onRingsVisibleChange(s, id, v))}
          onPrivateChange={(v) => apply((s) => onPrivateChange(s, id, v))}
          onDelete={() => props.onDeleteGlobe?.(id)}
          onTitleChange={(t) => apply((s) => onTitleChange(s, id, t))}
          onCardClick={(cardId) => apply((s) => onCardClick(s, cardId))}
          onReorder={(from, to) => apply((s) => onReorderCardsOnGlobe(s, id, from, to))}
          onSend={props.onSendToUniverse && ((u) => props.onSendToUniverse!('globe', id, u))}
          onCopy={props.onDuplicateInGallery && (() => props.onDuplicateInGallery!('globe', id))}
        />
      </div>
    );
  } else if (focusedCube) {
    const id = focusedCube.id;
    content = (
      <div className="lum-focused-wrap" onPointerDownCapture={onDoubleClickPress('cube', id)}>
        <FocusedCubeView
          cube={focusedCube}
          view={cubeView.id === id ? cubeView.view : 'cube'}
          still={still}
          universes={universes}
          shake={shakeId === id}
          matchedCardIds={search?.matchedCardIds}
          alertCardIds={due?.alertCardIds}
          highlightCardIds={due?.highlightCardIds}
          present={props.renderPresent?.('cube', id)}
          onViewChange={(view) => setCubeView({ id, view })}
          onUnfocus={() => apply(onUnfocus)}
          onDelete={() => props.onDeleteCube?.(id)}
          onTitleChange={(t) => apply((s) => onCubeTitleChange(s, id, t))}
          onCardClick={(cardId) => apply((s) => onCardClick(s, cardId))}
          onReorder={(from, to) => apply((s) => onReorderCardsOnCube(s, id, from, to))}
          onSend={props.onSendToUniverse && ((u) => props.onSendToUniverse!('cube', id, u))}
          onCopy={props.onDuplicateInGallery && (() => props.onDuplicateInGallery!('cube', id))}
        />
      </div>
    );
  } else if (search?.replacement) {
    content = search.replacement;
  } else {
    const globePlaces = [...layout.globes.values()];
    const cubePlaces = [...layout.cubes.values()];
    const byId = <T extends { id: Id }>(list: readonly T[]) => new Map(list.map((i) => [i.id, i]));
    const globes = byId(state.globes);
    const cubeRecords = byId(cubes);
    const globeSlot = (p: GlobePlace) => {
      const g = globes.get(p.id) as GlobeRecord;
      const common = {
        globe: g,
        size: p.size,
        mode,
        still,
        selected: selected.has(g.id),
        alert: hostAlertState(g.cardIds, due),
        iconFrame: p.binding.kind === 'attached' ? findById(state.icons, p.binding.iconId)?.frameColor : undefined,
        matchedCardIds: search?.matchedCardIds,
        searchMatch: !!search?.matchedGlobeIds.has(g.id),
        resolution,
        reg,
      };
      if (p.binding.kind === 'moon') return <MoonSlot key={`${g.id}${searching ? ':still' : ''}`} kind="globe" id={g.id} hx={p.binding.host.x} hy={p.binding.host.y} angle={p.binding.angle} moving={!still} reg={reg} body={<GlobeBody {...common} reverse />} />;
      if (p.binding.kind === 'rider') return <RiderSlot key={g.id} kind="globe" id={g.id} b={p.binding} moving={!still} reg={reg} body={<GlobeBody {...common} />} />;
      return <GlobeSlot key={g.id} x={p.centre.x} y={p.centre.y} {...common} />;
    };
    const cubeSlot = (p: CubePlace) => {
      const c = cubeRecords.get(p.id) as CubeRecord;
      const body = (
        <CubeBody
          cube={c}
          side={p.side}
          still={still}
          selected={selected.has(c.id)}
          shake={shakeId === c.id}
          alert={hostAlertState(c.cardIds, due)}
          due={due}
          matchedCardIds={search?.matchedCardIds}
          resolution={resolution}
          onApply={apply}
        />
      );
      if (p.binding.kind === 'moon') return <MoonSlot key={`${c.id}${searching ? ':still' : ''}`} kind="cube" id={c.id} hx={p.binding.host.x} hy={p.binding.host.y} angle={p.binding.angle} moving={!still} reg={reg} body={body} />;
      if (p.binding.kind === 'rider') return <RiderSlot key={c.id} kind="cube" id={c.id} b={p.binding} moving={!still} reg={reg} body={body} />;
      return <FreeSlot key={c.id} kind="cube" id={c.id} x={p.centre.x} y={p.centre.y} reg={reg} body={body} />;
    };
    const signs = searching ? [] : state.signs;
    const templates = searching ? [] : state.templates;
    const riderPaths = new Set([...globePlaces, ...cubePlaces].flatMap((p) => (p.binding.kind === 'rider' ? [p.binding.pathId] : [])));
    const templateSlot = (t: Template) => (
      <TemplateSlot key={t.id} t={t} stage={stage} selected={selected.has(t.id)} occupied={riderPaths.has(t.id)} reg={reg} onPress={ctl.pressLandmark} onApply={apply} />
    );
    const signSlot = (s: Sign) => <SignSlot key={s.id} s={s} stage={stage} mode={mode} reg={reg} onPress={ctl.pressLandmark} onApply={apply} />;
    content = (
      <div className="lum-stage-area" data-band-surface>
        <div
          ref={stageEl}
          className={`lum-stage lum-stage--${mode}`}
          data-band-surface
          style={{ width: stage.width, height: stage.height, transform: `scale(${stage.scale})` }}
        >
          <div className="lum-layer" data-band-surface>
            {templates.filter((t) => t.inFront === false).map(templateSlot)}
          </div>
          {/* Moons pass behind signs and their host, so the titles they circle stay readable. */}
          <div className="lum-layer" data-band-surface>
            {globePlaces.filter((p) => p.binding.kind === 'moon').map(globeSlot)}
            {cubePlaces.filter((p) => p.binding.kind === 'moon').map(cubeSlot)}
          </div>
          <div className="lum-layer" data-band-surface>
            {signs.filter((s) => !s.inFront).map(signSlot)}
          </div>
          <div className="lum-layer" data-band-surface>
            {state.icons.map((i) => (
              <IconSlot key={i.id} icon={i} stage={stage} mode={mode} photo={props.iconPhotos?.get(i.id)} reg={reg} onPress={ctl.pressLandmark} />
            ))}
            {cubePlaces.filter((p) => p.binding.kind === 'free').map(cubeSlot)}
            {state.spacePorts.map((port) => (
              <PortSlot
                key={port.id}
                port={port}
                stage={stage}
                held={state.globes.filter((g) => g.dockedToPortId === port.id).map((g) => g.dockSlot ?? 0)}
                reg={reg}
                onPress={ctl.pressLandmark}
                onApply={apply}
              />
            ))}
          </div>
          <div className="lum-layer" data-band-surface>
            {globePlaces.filter((p) => p.binding.kind !== 'moon' && p.binding.kind !== 'rider').map(globeSlot)}
          </div>
          <div className="lum-layer" data-band-surface>
            {templates.filter((t) => t.inFront !== false).map(templateSlot)}
            {globePlaces.filter((p) => p.binding.kind === 'rider').map(globeSlot)}
            {cubePlaces.filter((p) => p.binding.kind === 'rider').map(cubeSlot)}
          </div>
          <div className="lum-layer" data-band-surface>
            {signs.filter((s) => s.inFront).map(signSlot)}
            {props.snowGlobeShown && (
              <div className="lum-slot" ref={reg.ref('snow', SNOW_GLOBE_ID)} style={{ left: snow.x * stage.width, top: snow.y * stage.height }}>
                <div className={`lum-slot__body lum-snow-body${selected.has(SNOW_GLOBE_ID) ? ' is-selected' : ''}`} data-item onPointerDown={ctl.pressSnow}>
                  <SnowGlobe mode={mode} still={still} />
                </div>
              </div>
            )}
          </div>
          {search?.overlay}
          <div ref={band} className="lum-band" />
          {box && (
            <div
              ref={selBox}
              className="lum-selection-box"
              style={{ left: box.left, top: box.top, width: box.right - box.left, height: box.bottom - box.top }}
            />
          )}
        </div>
      </div>
    );
  }

  const empty = !focused && !searching && state.globes.length === 0 && state.icons.length === 0 && cubes.length === 0 && state.signs.length === 0 && state.templates.length === 0;

  return (
    <div
      ref={root}
      className={`lum-canvas lum-canvas--${mode}${still ? ' is-still' : ''}`}
      style={props.paused ? { display: 'none' } : undefined}
      data-band-surface
      onPointerDown={ctl.pressBackground}
    >
      {content}
      {empty && (
        <div className="lum-empty" data-band-surface>
          {'No globes yet. Press the\u00a0'}
          <b>globe +</b>
          {'\u00a0button below to create your first one, or add a\u00a0'}
          <b>topic icon</b>
          {'\u00a0to anchor your space.'}
        </div>
      )}
      {searching && !focused && (
        <button type="button" className="lum-back lum-back--search" title="Back to gallery (clear search)" onClick={props.onSearchExit}>
          ← Gallery
        </button>
      )}
      {state.orphanCardIds.length > 0 && (
        <StagingTray
          trayRef={tray}
          marqueeRef={marquee}
          cardIds={state.orphanCardIds}
          selection={traySelection}
          narrow={focused}
          onCardPress={ctl.pressTrayCard}
          onBackgroundPress={ctl.pressTrayBackground}
        />
      )}
      {cardDrag && createPortal(<CardGhost ghostRef={ghost} drag={cardDrag} />, document.body)}
      {toast && (
        <div key={toast.n} className="lum-toast" role="status">
          {toast.text}
        </div>
      )}
    </div>
  );
}

function sameRect(a: Rect | null, b: Rect | null): boolean {
  if (a === b) return true;
  if (!a || !b) return false;
  const eq = (x: number, y: number) => Math.abs(x - y) < 0.5;
  return eq(a.left, b.left) && eq(a.top, b.top) && eq(a.right, b.right) && eq(a.bottom, b.bottom);
}
