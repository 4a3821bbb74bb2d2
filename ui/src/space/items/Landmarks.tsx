// The canvas's drawings of signs, icons, space ports and templates: their
// bodies, drag handles and resize handles, which the canvas moves and
// resizes, and their own controls, which change the state through `onApply`.

import { memo, type PointerEvent as ReactPointerEvent } from 'react';
import type { ThemeMode } from '../state/colours';
import {
  lineEnds,
  onSpacePortDelete,
  onTemplateDelete,
  onTemplateLayerToggle,
  onTemplateSetDates,
  onTemplateSetPopFill,
  onTemplateSetPopText,
  onTemplateSetPopTextColor,
  onTemplateSetTimer,
  onTemplateSetTodos,
  onTemplateSetWeek,
} from '../state/ops';
import type { AppState, Sign, SpacePort, Template } from '../state/types';
import { arrowHead } from '../canvas/geometry/resize';
import { timerAlarm } from '../alerts/timers/alarm';
import { CalendarTemplate } from '../templates/calendar/CalendarTemplate';
import { DayStrip } from '../templates/DayStrip';
import { numOr } from '../templates/fields';
import { FrameControls } from '../templates/FrameControls';
import { MusicStaff } from '../templates/MusicStaff';
import { Pop } from '../templates/Pop';
import { TimerFace } from '../templates/Timer';
import type { TimerAlarm } from '../templates/timerRules';
import { Todo } from '../templates/Todo';
import { orbitRadii, PORT_DEFAULT_SIZE, slotPoint } from './geometry/anchors';
import { PortArt } from './PortArt';
import { SignView } from './Sign';
import './landmarks.css';
import '../templates/templates.css';

export { IconBody } from './IconBody';
export { signColour, signLineHeight } from './Sign';

/** Which handle of an item was pressed: its body (drag) or one of its resize handles. */
export type Handle = 'body' | 'corner' | 'axis-x' | 'axis-y' | 'arm-L' | 'arm-R' | 'arm-U' | 'arm-D' | 'end-1' | 'end-2';

export type HandlePress = (handle: Handle, e: ReactPointerEvent) => void;
export type ApplyOp = (op: (s: AppState) => AppState) => void;

function ResizeHandle({ onPress, title }: { onPress: HandlePress; title: string }) {
  return <div className="lum-resize" title={title} data-handle="corner" onPointerDown={(e) => onPress('corner', e)} />;
}

export const SignBody = memo(function SignBody({ sign, mode, onPress, onApply }: { sign: Sign; mode: ThemeMode; onPress: HandlePress; onApply?: ApplyOp }) {
  return <SignView sign={sign} mode={mode} onPress={onPress} onApply={onApply} />;
});

export const PortBody = memo(function PortBody({
  port,
  heldSlots,
  onPress,
  onApply,
}: {
  port: SpacePort;
  heldSlots: readonly number[];
  onPress: HandlePress;
  onApply?: ApplyOp;
}) {
  const stored = numOr(port.size, PORT_DEFAULT_SIZE);
  const size = stored > 0 ? stored : PORT_DEFAULT_SIZE;
  const k = size / PORT_DEFAULT_SIZE;
  return (
    <div className="lum-port" data-body data-port={port.id} style={{ width: size, height: size, marginLeft: -size / 2, marginTop: -size / 2 }} onPointerDown={(e) => onPress('body', e)}>
      <div className="lum-port__station" style={{ transform: `scale(${k}) rotate(45deg)` }}>
        <PortArt />
      </div>
      {[0, 1, 2, 3].map((slot) => {
        const p = slotPoint(slot, size);
        return (
          <div
            key={slot}
            className={`lum-port__collar${heldSlots.includes(slot) ? ' is-held' : ''}`}
            data-slot={`${port.id}:${slot}`}
            style={{ left: size / 2 + p.x, top: size / 2 + p.y }}
          />
        );
      })}
      {typeof port.title === 'string' && port.title !== '' && (
        <div className="lum-port__title" style={{ top: size / 2 + 86 * k }}>
          {port.title}
        </div>
      )}
      {onApply && (
        <button
          type="button"
          className="lum-port__remove"
          title="Remove this Space Port (docked spheres are released, not deleted)"
          aria-label="Remove Space Port"
          onPointerDown={(e) => e.stopPropagation()}
          onClick={() => onApply((s) => onSpacePortDelete(s, port.id))}
        >
          ×
        </button>
      )}
      <div className="lum-resize" title="Drag to resize the Space Port" data-handle="corner" onPointerDown={(e) => onPress('corner', e)} />
    </div>
  );
});

const FRAMELESS = new Set(['pop', 'orbit', 'xy-graph', 'line', 'timer']);
const CALENDAR_KINDS = new Set(['calendar-grid', 'week-strip', 'day-x-day']);
const NO_RESIZE = new Set(['orbit', 'xy-graph', 'line', 'timer']);

export const TemplateBody = memo(function TemplateBody({
  template: t,
  selected,
  occupied,
  onPress,
  onApply,
  alarm,
}: {
  template: Template;
  selected: boolean;
  occupied: boolean;
  onPress: HandlePress;
  onApply?: ApplyOp;
  alarm?: TimerAlarm;
}) {
  const framed = !FRAMELESS.has(t.kind);
  const press = (h: Handle) => (e: ReactPointerEvent) => onPress(h, e);
  const id = t.id;
  const apply: ApplyOp = onApply ?? (() => {});
  return (
    <div
      className={`lum-template lum-template--${t.kind}${framed ? ' is-framed' : ''}${selected ? ' is-selected' : ''}${occupied ? ' is-occupied' : ''}`}
      data-body
      data-template={id}
      data-template-kind={t.kind}
      style={{ width: t.w, height: t.h, marginLeft: -t.w / 2, marginTop: -t.h / 2 }}
    >
      {framed && t.kind !== 'todo' && !CALENDAR_KINDS.has(t.kind) && (
        <div className="lum-template__header" onPointerDown={press('body')}>
          {t.kind === 'day-strip' ? 'TODAY' : '⋯'}
        </div>
      )}
      {CALENDAR_KINDS.has(t.kind) && (
        <CalendarTemplate
          t={t}
          onPress={press('body')}
          onDates={(month, year) => apply((s) => onTemplateSetDates(s, id, month, year))}
          onWeek={(anchor) => apply((s) => onTemplateSetWeek(s, id, anchor))}
        />
      )}
      {t.kind === 'music-staff' && <MusicStaff />}
      {t.kind === 'day-strip' && <DayStrip />}
      {t.kind === 'todo' && <Todo t={t} onPress={press('body')} onItems={(items) => apply((s) => onTemplateSetTodos(s, id, items))} />}
      {t.kind === 'pop' && (
        <Pop
          t={t}
          selected={selected}
          onPress={press('body')}
          onText={(text) => apply((s) => onTemplateSetPopText(s, id, text))}
          onFill={(hex) => apply((s) => onTemplateSetPopFill(s, id, hex))}
          onTextColour={(name) => apply((s) => onTemplateSetPopTextColor(s, id, name))}
        />
      )}
      {t.kind === 'timer' && <TimerFace t={t} alarm={alarm ?? timerAlarm()} onPress={press('body')} onTimer={(f) => apply((s) => onTemplateSetTimer(s, id, f))} />}
      {t.kind === 'orbit' && <OrbitDrawing t={t} onPress={onPress} />}
      {t.kind === 'xy-graph' && <GraphDrawing t={t} onPress={onPress} />}
      {t.kind === 'line' && <LineDrawing t={t} onPress={onPress} />}
      {onApply && <FrameControls t={t} onLayerToggle={() => apply((s) => onTemplateLayerToggle(s, id))} onDelete={() => apply((s) => onTemplateDelete(s, id))} />}
      {!NO_RESIZE.has(t.kind) && <ResizeHandle onPress={onPress} title={t.kind === 'todo' ? 'Drag to scale the list' : 'Drag to resize'} />}
    </div>
  );
});

function OrbitDrawing({ t, onPress }: { t: Template; onPress: HandlePress }) {
  const { rx, ry } = orbitRadii(t.w, t.h);
  const cx = t.w / 2;
  const cy = t.h / 2;
  const dot = (h: Handle, left: number, top: number) => (
    <div className="lum-dot" data-handle={h} title="Pull to reshape the orbit" style={{ left, top }} onPointerDown={(e) => onPress(h, e)} />
  );
  return (
    <>
      <svg className="lum-template__svg" width={t.w} height={t.h} data-orbit={t.id}>
        <ellipse className="lum-orbit__grab" cx={cx} cy={cy} rx={rx} ry={ry} onPointerDown={(e) => onPress('body', e)} />
        <ellipse className="lum-orbit__line" cx={cx} cy={cy} rx={rx} ry={ry} />
      </svg>
      {dot('axis-y', cx, 0)}
      {dot('axis-y', cx, t.h)}
      {dot('axis-x', 0, cy)}
      {dot('axis-x', t.w, cy)}
    </>
  );
}

function GraphDrawing({ t, onPress }: { t: Template; onPress: HandlePress }) {
  const cx = t.w / 2;
  const cy = t.h / 2;
  const L = numOr(t.armL, 150);
  const R = numOr(t.armR, 150);
  const U = numOr(t.armU, 150);
  const D = numOr(t.armD, 150);
  const ends: [Handle, number, number, number, number][] = [
    ['arm-L', cx - L, cy, cx, cy],
    ['arm-R', cx + R, cy, cx, cy],
    ['arm-U', cx, cy - U, cx, cy],
    ['arm-D', cx, cy + D, cx, cy],
  ];
  return (
    <>
      <svg className="lum-template__svg" width={t.w} height={t.h}>
        <line className="lum-axis__grab" x1={cx - L} y1={cy} x2={cx + R} y2={cy} onPointerDown={(e) => onPress('body', e)} />
        <line className="lum-axis__grab" x1={cx} y1={cy - U} x2={cx} y2={cy + D} onPointerDown={(e) => onPress('body', e)} />
        <line className="lum-axis" x1={cx - L} y1={cy} x2={cx + R} y2={cy} />
        <line className="lum-axis" x1={cx} y1={cy - U} x2={cx} y2={cy + D} />
        {ends.map(([h, x, y, fx, fy]) => (
          <polyline key={h} className="lum-axis" points={arrowHead({ x: fx, y: fy }, { x, y })} />
        ))}
      </svg>
      {ends.map(([h, x, y]) => (
        <div key={h} className="lum-dot" data-handle={h} title="Pull to lengthen or shorten this axis arm" style={{ left: x, top: y }} onPointerDown={(e) => onPress(h, e)} />
      ))}
    </>
  );
}

function LineDrawing({ t, onPress }: { t: Template; onPress: HandlePress }) {
  const cx = t.w / 2;
  const cy = t.h / 2;
  const raw = lineEnds(t);
  const e = { x1: numOr(raw.x1, -140), y1: numOr(raw.y1, 0), x2: numOr(raw.x2, 140), y2: numOr(raw.y2, 0) };
  const a = { x: cx + e.x1, y: cy + e.y1 };
  const b = { x: cx + e.x2, y: cy + e.y2 };
  const variant = t.lineVariant ?? 'plain';
  return (
    <>
      <svg className="lum-template__svg" width={t.w} height={t.h} data-line-svg>
        <line className="lum-line__grab" data-line-grab x1={a.x} y1={a.y} x2={b.x} y2={b.y} onPointerDown={(ev) => onPress('body', ev)} />
        <line className="lum-line" data-line x1={a.x} y1={a.y} x2={b.x} y2={b.y} />
        <polyline className="lum-line" data-head="1" points={arrowHead(b, a)} visibility={variant === 'left' || variant === 'both' ? 'visible' : 'hidden'} />
        <polyline className="lum-line" data-head="2" points={arrowHead(a, b)} visibility={variant === 'right' || variant === 'both' ? 'visible' : 'hidden'} />
      </svg>
      <div className="lum-dot" data-handle="end-1" data-end="1" title="Drag this end anywhere — diagonals welcome" style={{ left: a.x, top: a.y }} onPointerDown={(ev) => onPress('end-1', ev)} />
      <div className="lum-dot" data-handle="end-2" data-end="2" title="Drag this end anywhere — diagonals welcome" style={{ left: b.x, top: b.y }} onPointerDown={(ev) => onPress('end-2', ev)} />
    </>
  );
}
