// The space canvas: the scaled stage with every item in its layer, the
// staging tray, the focused views, and the gestures that change the state.

import { memo, useCallback, useEffect, useLayoutEffect, useMemo, useRef, useState, type CSSProperties, type PointerEvent as ReactPointerEvent, type ReactNode, type RefObject } from 'react';
import { createPortal } from 'react-dom';
import type { ThemeMode } from '../state/colours';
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
import type { Cube as CubeRecord, Globe as GlobeRecord, Icon, Id, Sign, SpacePort, Template } from '../state/types';
import { Cube } from '../items/Cube';
import { drawingUrl, useCardSummary } from '../items/cardSummaries';
import { galleryColours, hostAlertState, type AlertState, type DueCards } from '../items/displayColours';
import { FocusedCubeView, type CubeView } from '../items/FocusedCubeView';
import { FocusedGlobeView } from '../items/FocusedGlobeView';
import { Globe, type GlobeView } from '../items/Globe';
import { moonStartFraction } from '../items/geometry/anchors';
import { GLOBE_DIMS, MOON_RADIUS, MOTION, type GlobeSize } from '../items/geometry/sizes';
import { IconBody, PortBody, SignBody, TemplateBody, type Handle } from '../items/Landmarks';
import { cancelAllGestures } from '../items/pointer';
import { CanvasController, type CanvasUi, type CardDrag } from './controller';
import { bandOf, isBandFrame, onFrame } from './frames';
import { computeLayout, type CubePlace, type GlobePlace } from './geometry/layout';
import type { Rect } from './geometry/rects';
import { computeStage, type Stage } from './geometry/stage';
import type { ElementRegistry } from './registry';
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

const NO_IDS: ReadonlySet<Id> = new Set();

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
  const still = props.still || searching;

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
    if (selection.length < 2 || searching || focused) {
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
  }, [selection, layout, searching, focused, ctl, props.snowGlobeShown, snow]);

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
      <TemplateSlot key={t.id} t={t} stage={stage} selected={selected.has(t.id)} occupied={riderPaths.has(t.id)} reg={reg} onPress={ctl.pressLandmark} />
    );
    const signSlot = (s: Sign) => <SignSlot key={s.id} s={s} stage={stage} mode={mode} reg={reg} onPress={ctl.pressLandmark} />;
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
              />
            ))}
          </div>
          <div className="lum-layer" data-band-surface>
            {globePlaces.filter((p) => p.binding.kind !== 'moon' && p.binding.kind !== 'rider').map(globeSlot)}
          </div>
          <div className="lum-layer" data-band-surface>
            {globePlaces.filter((p) => p.binding.kind === 'moon').map(globeSlot)}
            {cubePlaces.filter((p) => p.binding.kind === 'moon').map(cubeSlot)}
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

// ---- gallery slots ----

type LandmarkPress = (kind: 'icon' | 'sign' | 'template' | 'port', id: Id, handle: Handle, e: ReactPointerEvent) => void;

interface GlobeBodyProps {
  globe: GlobeRecord;
  size: GlobeSize;
  mode: ThemeMode;
  still: boolean;
  selected: boolean;
  alert: AlertState;
  iconFrame?: string;
  matchedCardIds?: ReadonlySet<Id>;
  searchMatch: boolean;
  reverse?: boolean;
  resolution: number;
}

/** A gallery globe with its colours cached until the globe or what colours it changes. */
const GlobeBody = memo(function GlobeBody({ globe, size, mode, still, selected, alert, iconFrame, matchedCardIds, searchMatch, reverse, resolution }: GlobeBodyProps) {
  const colours = useMemo(
    () => galleryColours(globe, iconFrame ? ({ frameColor: iconFrame } as Icon) : undefined, alert, mode),
    [globe, iconFrame, alert, mode],
  );
  return (
    <>
      <Globe
        globe={globe}
        size={size}
        colours={colours}
        paused={still}
        reverse={reverse}
        selected={selected}
        mode={mode}
        alertState={alert}
        matchedCardIds={matchedCardIds}
        searchMatch={searchMatch}
        resolution={resolution}
      />
    </>
  );
});

// Globes and cubes in the gallery take no presses themselves (see CanvasController.hostAt).
const GlobeSlot = memo(function GlobeSlot(p: GlobeBodyProps & { x: number; y: number; reg: ElementRegistry }) {
  const { x, y, reg, ...body } = p;
  const id = p.globe.id;
  return (
    <div className="lum-slot" ref={reg.ref('globe', id)} style={{ left: x, top: y }}>
      <div className="lum-slot__body">
        <GlobeBody {...body} />
      </div>
    </div>
  );
});

interface CubeBodyProps {
  cube: CubeRecord;
  side: number;
  still: boolean;
  selected: boolean;
  shake: boolean;
  alert: AlertState;
  due?: DueCards;
  matchedCardIds?: ReadonlySet<Id>;
  resolution: number;
  onApply: SpaceCanvasProps['onApply'];
}

const CubeBody = memo(function CubeBody({ cube, side, still, selected, shake, alert, due, matchedCardIds, resolution, onApply }: CubeBodyProps) {
  const id = cube.id;
  const onTitleChange = useCallback((t: string) => onApply((s) => onCubeTitleChange(s, id, t)), [onApply, id]);
  return (
    <div>
      <Cube
        cube={cube}
        side={side}
        paused={still}
        selected={selected}
        shake={shake}
        alertState={alert}
        alertCardIds={due?.alertCardIds}
        highlightCardIds={due?.highlightCardIds}
        matchedCardIds={matchedCardIds ?? NO_IDS}
        resolution={resolution}
        onTitleChange={onTitleChange}
      />
    </div>
  );
});

interface SlotProps {
  kind: 'globe' | 'cube';
  id: Id;
  reg: ElementRegistry;
  body: ReactNode;
}

function FreeSlot({ kind, id, x, y, reg, body }: SlotProps & { x: number; y: number }) {
  return (
    <div className="lum-slot" ref={reg.ref(kind, id)} style={{ left: x, top: y }}>
      <div className="lum-slot__body">
        {body}
      </div>
    </div>
  );
}

/**
 * Advances a position (a fraction of a lap) while moving and hands it to
 * `place` in the item's band frames. Where the item is on screen (`measure`,
 * a client x) is read only after a twentieth of a lap: reading layout
 * between other items' writes would force a style pass each time.
 */
function useLap(start: number, period: number, moving: boolean, hold: { current: boolean }, place: (fraction: number) => void, measure: () => number): void {
  const at = useRef(start);
  const fns = useRef({ place, measure });
  fns.current = { place, measure };
  useEffect(() => {
    at.current = start;
  }, [start]);
  useEffect(() => {
    fns.current.place(at.current);
    let band = bandOf(fns.current.measure());
    let measured = at.current;
    if (!moving) return;
    return onFrame((dt, frame) => {
      if (!hold.current) at.current = (at.current + dt / (period * 1000)) % 1;
      if (!isBandFrame(frame, band)) return;
      if (Math.abs(at.current - measured) > 0.05) {
        band = bandOf(fns.current.measure());
        measured = at.current;
      }
      fns.current.place(at.current);
    });
  }, [start, period, moving, hold]);
}

/** A moon circles its host's centre, kept upright by a counter-turn. */
function MoonSlot({ kind, id, hx, hy, angle, moving, reg, body }: SlotProps & { hx: number; hy: number; angle: number; moving: boolean }) {
  const arm = useRef<HTMLDivElement>(null);
  const upright = useRef<HTMLDivElement>(null);
  const hold = useRef(false);
  useLap(
    moonStartFraction(angle),
    MOTION.moonRevolution,
    moving,
    hold,
    (f) => {
      const deg = f * 360;
      if (arm.current) arm.current.style.transform = `rotate(${deg}deg)`;
      if (upright.current) upright.current.style.transform = `rotate(${-deg}deg)`;
    },
    () => upright.current?.getBoundingClientRect().left ?? 0,
  );
  return (
    <div className="lum-slot lum-moon" ref={reg.ref(kind, id)} style={{ left: hx, top: hy }}>
      <div ref={arm} className="lum-moon__arm">
        <div className="lum-moon__at" style={{ left: MOON_RADIUS }}>
          <div ref={upright} className="lum-moon__upright">
            <div className="lum-slot__body">
              {body}
            </div>
          </div>
        </div>
      </div>
    </div>
  );
}

type RiderBinding = Extract<GlobePlace['binding'], { kind: 'rider' }>;

/** An orbit rider runs along its template's ellipse; it stops while hovered. */
function RiderSlot({ kind, id, b, moving, reg, body }: SlotProps & { b: RiderBinding; moving: boolean }) {
  const at = useRef<HTMLDivElement>(null);
  const hovered = useRef(false);
  useLap(
    b.phase,
    MOTION.orbitLap,
    moving,
    hovered,
    (f) => {
      const a = 2 * Math.PI * f;
      if (at.current) at.current.style.transform = `translate(${Math.cos(a) * b.rx}px, ${Math.sin(a) * b.ry}px)`;
    },
    () => at.current?.getBoundingClientRect().left ?? 0,
  );
  return (
    <div className="lum-slot lum-rider" ref={reg.ref(kind, id)} style={{ left: b.centre.x, top: b.centre.y }}>
      <div ref={at} className="lum-rider__at" onPointerEnter={() => (hovered.current = true)} onPointerLeave={() => (hovered.current = false)}>
        <div className="lum-slot__body">
          {body}
        </div>
      </div>
    </div>
  );
}

function useLandmarkPress(kind: 'icon' | 'sign' | 'template' | 'port', id: Id, onPress: LandmarkPress) {
  return useCallback((handle: Handle, e: ReactPointerEvent) => onPress(kind, id, handle, e), [kind, id, onPress]);
}

const IconSlot = memo(function IconSlot({ icon, stage, mode, photo, reg, onPress }: { icon: Icon; stage: Stage; mode: ThemeMode; photo?: string; reg: ElementRegistry; onPress: LandmarkPress }) {
  const press = useLandmarkPress('icon', icon.id, onPress);
  return (
    <div className="lum-slot" ref={reg.ref('icon', icon.id)} style={{ left: icon.x * stage.width, top: icon.y * stage.height }} data-item>
      <IconBody icon={icon} photo={photo} mode={mode} onPress={press} />
    </div>
  );
});

const SignSlot = memo(function SignSlot({ s, stage, mode, reg, onPress }: { s: Sign; stage: Stage; mode: ThemeMode; reg: ElementRegistry; onPress: LandmarkPress }) {
  const press = useLandmarkPress('sign', s.id, onPress);
  return (
    <div className="lum-slot" ref={reg.ref('sign', s.id)} style={{ left: s.x * stage.width, top: s.y * stage.height }} data-item>
      <SignBody sign={s} mode={mode} onPress={press} />
    </div>
  );
});

const TemplateSlot = memo(function TemplateSlot({ t, stage, selected, occupied, reg, onPress }: { t: Template; stage: Stage; selected: boolean; occupied: boolean; reg: ElementRegistry; onPress: LandmarkPress }) {
  const press = useLandmarkPress('template', t.id, onPress);
  return (
    <div className="lum-slot lum-slot--template" ref={reg.ref('template', t.id)} style={{ left: t.x * stage.width, top: t.y * stage.height }} data-item>
      <TemplateBody template={t} selected={selected} occupied={occupied} onPress={press} />
    </div>
  );
});

const PortSlot = memo(function PortSlot({ port, stage, held, reg, onPress }: { port: SpacePort; stage: Stage; held: number[]; reg: ElementRegistry; onPress: LandmarkPress }) {
  const press = useLandmarkPress('port', port.id, onPress);
  return (
    <div className="lum-slot" ref={reg.ref('port', port.id)} style={{ left: port.x * stage.width, top: port.y * stage.height }} data-item>
      <PortBody port={port} heldSlots={held} onPress={press} />
    </div>
  );
});

// ---- staging tray ----

interface TrayProps {
  trayRef: RefObject<HTMLDivElement | null>;
  marqueeRef: RefObject<HTMLDivElement | null>;
  cardIds: readonly Id[];
  selection: readonly Id[];
  narrow: boolean;
  onCardPress(cardId: Id, e: ReactPointerEvent): void;
  onBackgroundPress(e: ReactPointerEvent): void;
}

function StagingTray({ trayRef, marqueeRef, cardIds, selection, narrow, onCardPress, onBackgroundPress }: TrayProps) {
  const style: CSSProperties = narrow ? { left: 200, right: 600 } : { left: '50%', transform: 'translateX(-50%)' };
  return (
    <div ref={trayRef} className={`lum-tray${narrow ? ' is-narrow' : ''}`} style={style} onPointerDown={onBackgroundPress} data-tray>
      <div className="lum-tray__head">
        <span className="lum-tray__label">Cards to place</span>
        {selection.length > 0 && <span className="lum-tray__count">{`${selection.length} selected · drag any to move all`}</span>}
      </div>
      <div className="lum-tray__cards">
        {cardIds.map((id) => (
          <TrayCard key={id} cardId={id} selected={selection.includes(id)} onPress={onCardPress} />
        ))}
      </div>
      <div ref={marqueeRef} className="lum-marquee" />
    </div>
  );
}

const TrayCard = memo(function TrayCard({ cardId, selected, onPress }: { cardId: Id; selected: boolean; onPress(cardId: Id, e: ReactPointerEvent): void }) {
  const s = useCardSummary(cardId);
  const url = drawingUrl(s);
  return (
    <div className={`lum-tray-card${selected ? ' is-selected' : ''}`} data-tray-card={cardId} title="Click to edit · drag onto a globe to place" onPointerDown={(e) => onPress(cardId, e)}>
      <div className="lum-tray-card__thumb">{url && <img src={url} alt="" draggable={false} />}</div>
      <div className="lum-tray-card__headline">{s.headline.trim() || 'Untitled'}</div>
    </div>
  );
});

function CardGhost({ ghostRef, drag }: { ghostRef: RefObject<HTMLDivElement | null>; drag: CardDrag }) {
  const s = useCardSummary(drag.ids[0]);
  const url = drawingUrl(s);
  return (
    <div ref={ghostRef} className="lum-card-ghost" style={{ transform: `translate(${drag.x}px, ${drag.y}px)` }}>
      <div className="lum-card-ghost__card">
        {url && <img src={url} alt="" draggable={false} />}
        <div className="lum-tray-card__headline">{s.headline.trim() || 'Untitled'}</div>
        {drag.group && <div className="lum-card-ghost__count">{`${drag.ids.length} cards`}</div>}
      </div>
      <div className="lum-card-ghost__caption">Drop on a globe or cube</div>
    </div>
  );
}
