// The gallery's item slots: positioned boxes that the gestures move directly,
// with each item's drawing inside. Globes and cubes are drawn on 2D surfaces
// and take no presses themselves (see CanvasController.hostAt); moons and
// orbit riders are moved by script in their screen band's frames.

import { memo, useCallback, useEffect, useMemo, useRef, type PointerEvent as ReactPointerEvent, type ReactNode, type RefObject } from 'react';
import type { ThemeMode } from '../state/colours';
import { onCubeTitleChange } from '../state/ops';
import type { Cube as CubeRecord, Globe as GlobeRecord, Icon, Id, Sign, SpacePort, Template } from '../state/types';
import { Cube } from '../items/Cube';
import { galleryColours, type AlertState, type DueCards } from '../items/displayColours';
import { Globe } from '../items/Globe';
import { moonStartFraction } from '../items/geometry/anchors';
import { MOON_RADIUS, MOTION, type GlobeSize } from '../items/geometry/sizes';
import { IconBody, PortBody, SignBody, TemplateBody, type Handle } from '../items/Landmarks';
import { addMotion, bandOf, motionHeld, stepInterval, type MotionClient } from './frames';
import type { GlobePlace } from './geometry/layout';
import type { Stage } from './geometry/stage';
import type { ElementRegistry } from './registry';
import type { SpaceCanvasProps } from './types';

const NO_IDS: ReadonlySet<Id> = new Set();

export type LandmarkPress = (kind: 'icon' | 'sign' | 'template' | 'port', id: Id, handle: Handle, e: ReactPointerEvent) => void;

export interface GlobeBodyProps {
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
export const GlobeBody = memo(function GlobeBody({ globe, size, mode, still, selected, alert, iconFrame, matchedCardIds, searchMatch, reverse, resolution }: GlobeBodyProps) {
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

export const GlobeSlot = memo(function GlobeSlot(p: GlobeBodyProps & { x: number; y: number; reg: ElementRegistry }) {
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

export interface CubeBodyProps {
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

export const CubeBody = memo(function CubeBody({ cube, side, still, selected, shake, alert, due, matchedCardIds, resolution, onApply }: CubeBodyProps) {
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

export function FreeSlot({ kind, id, x, y, reg, body }: SlotProps & { x: number; y: number }) {
  return (
    <div className="lum-slot" ref={reg.ref(kind, id)} style={{ left: x, top: y }}>
      <div className="lum-slot__body">
        {body}
      </div>
    </div>
  );
}

/** How far past its centre a moon's or rider's body reaches, in CSS pixels. */
const BODY_REACH = 40;

/**
 * Advances a position (a fraction of a lap) while moving and hands it to
 * `place` at the rate the motion needs (see frames). Where the item is on
 * screen (`measure`, a client x) is read only after a twentieth of a lap:
 * reading layout between other items' writes would force a style pass each
 * time. It stands still while `hold` is set or while a drag holds motion
 * outside `own`.
 */
function useLap(
  start: number,
  period: number,
  reachCss: number,
  moving: boolean,
  hold: { current: boolean },
  own: RefObject<HTMLElement | null>,
  place: (fraction: number) => void,
  measure: () => number,
): void {
  const at = useRef(start);
  const fns = useRef({ place, measure });
  fns.current = { place, measure };
  useEffect(() => {
    at.current = start;
  }, [start]);
  useEffect(() => {
    fns.current.place(at.current);
    if (!moving) return;
    let measured = at.current;
    const reachPx = (reachCss + BODY_REACH) * (window.devicePixelRatio || 1);
    const client: MotionClient = {
      interval: stepInterval((2 * Math.PI * reachPx) / period),
      band: bandOf(fns.current.measure()),
      step(dt) {
        if (hold.current || motionHeld(own.current)) return;
        at.current = (at.current + dt / (period * 1000)) % 1;
        if (Math.abs(at.current - measured) > 0.05) {
          client.band = bandOf(fns.current.measure());
          measured = at.current;
        }
        fns.current.place(at.current);
      },
    };
    return addMotion(client);
  }, [start, period, reachCss, moving, hold, own]);
}

/** A moon circles its host's centre, kept upright by a counter-turn. */
export function MoonSlot({ kind, id, hx, hy, angle, moving, reg, body }: SlotProps & { hx: number; hy: number; angle: number; moving: boolean }) {
  const arm = useRef<HTMLDivElement>(null);
  const upright = useRef<HTMLDivElement>(null);
  const hold = useRef(false);
  useLap(
    moonStartFraction(angle),
    MOTION.moonRevolution,
    MOON_RADIUS,
    moving,
    hold,
    arm,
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
export function RiderSlot({ kind, id, b, moving, reg, body }: SlotProps & { b: RiderBinding; moving: boolean }) {
  const at = useRef<HTMLDivElement>(null);
  const hovered = useRef(false);
  useLap(
    b.phase,
    MOTION.orbitLap,
    Math.max(b.rx, b.ry),
    moving,
    hovered,
    at,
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

export const IconSlot = memo(function IconSlot({ icon, stage, mode, photo, reg, onPress }: { icon: Icon; stage: Stage; mode: ThemeMode; photo?: string; reg: ElementRegistry; onPress: LandmarkPress }) {
  const press = useLandmarkPress('icon', icon.id, onPress);
  return (
    <div className="lum-slot" ref={reg.ref('icon', icon.id)} style={{ left: icon.x * stage.width, top: icon.y * stage.height }} data-item>
      <IconBody icon={icon} photo={photo} mode={mode} onPress={press} />
    </div>
  );
});

type Apply = SpaceCanvasProps['onApply'];

export const SignSlot = memo(function SignSlot({ s, stage, mode, reg, onPress, onApply }: { s: Sign; stage: Stage; mode: ThemeMode; reg: ElementRegistry; onPress: LandmarkPress; onApply?: Apply }) {
  const press = useLandmarkPress('sign', s.id, onPress);
  return (
    <div className="lum-slot" ref={reg.ref('sign', s.id)} style={{ left: s.x * stage.width, top: s.y * stage.height }} data-item>
      <SignBody sign={s} mode={mode} onPress={press} onApply={onApply} />
    </div>
  );
});

export const TemplateSlot = memo(function TemplateSlot({ t, stage, selected, occupied, reg, onPress, onApply }: { t: Template; stage: Stage; selected: boolean; occupied: boolean; reg: ElementRegistry; onPress: LandmarkPress; onApply?: Apply }) {
  const press = useLandmarkPress('template', t.id, onPress);
  return (
    <div className="lum-slot lum-slot--template" ref={reg.ref('template', t.id)} style={{ left: t.x * stage.width, top: t.y * stage.height }} data-item>
      <TemplateBody template={t} selected={selected} occupied={occupied} onPress={press} onApply={onApply} />
    </div>
  );
});

export const PortSlot = memo(function PortSlot({ port, stage, held, reg, onPress, onApply }: { port: SpacePort; stage: Stage; held: number[]; reg: ElementRegistry; onPress: LandmarkPress; onApply?: Apply }) {
  const press = useLandmarkPress('port', port.id, onPress);
  return (
    <div className="lum-slot" ref={reg.ref('port', port.id)} style={{ left: port.x * stage.width, top: port.y * stage.height }} data-item>
      <PortBody port={port} heldSlots={held} onPress={press} onApply={onApply} />
    </div>
  );
});
