// Plain drawings of signs, icons, space ports and templates: their bodies,
// drag handles and resize handles, which the canvas moves and resizes.
// Their own controls and editors are drawn by the landmark components that
// build on these.

import { memo, type PointerEvent as ReactPointerEvent } from 'react';
import { themeNeutralColour, type ThemeMode } from '../state/colours';
import { lineEnds } from '../state/ops';
import type { Icon, Sign, SpacePort, Template } from '../state/types';
import { arrowHead } from '../canvas/geometry/resize';
import { orbitRadii, PORT_DEFAULT_SIZE, slotPoint } from './geometry/anchors';

/** Which handle of an item was pressed: its body (drag) or one of its resize handles. */
export type Handle = 'body' | 'corner' | 'axis-x' | 'axis-y' | 'arm-L' | 'arm-R' | 'arm-U' | 'arm-D' | 'end-1' | 'end-2';

export type HandlePress = (handle: Handle, e: ReactPointerEvent) => void;

function ResizeHandle({ onPress, title }: { onPress: HandlePress; title: string }) {
  return <div className="lum-resize" title={title} data-handle="corner" onPointerDown={(e) => onPress('corner', e)} />;
}

const SIGN_COLOURS = { red: '#d92d20' } as const;

export function signColour(sign: Sign, mode: ThemeMode): string {
  const c = sign.color ?? (sign.accent ? 'red' : 'default');
  if (c === 'red') return SIGN_COLOURS.red;
  if (c === 'gray') return mode === 'space' ? '#a0a4ae' : '#5a5e68';
  return mode === 'space' ? '#FFFFFF' : '#15171C';
}

export function signLineHeight(size: number): number {
  return size >= 48 ? 0.95 : size >= 28 ? 1.08 : 1.2;
}

export const SignBody = memo(function SignBody({ sign, mode, onPress }: { sign: Sign; mode: ThemeMode; onPress: HandlePress }) {
  return (
    <div className="lum-sign" data-body onPointerDown={(e) => onPress('body', e)}>
      <div className="lum-sign__text" style={{ fontSize: sign.size, lineHeight: signLineHeight(sign.size), color: signColour(sign, mode) }}>
        {sign.text === '' ? 'NEW SIGN' : sign.text}
      </div>
      <ResizeHandle onPress={onPress} title="Drag to resize" />
    </div>
  );
});

export const IconBody = memo(function IconBody({
  icon,
  photo,
  mode,
  onPress,
}: {
  icon: Icon;
  photo?: string;
  mode: ThemeMode;
  onPress: HandlePress;
}) {
  const size = icon.size ?? 110;
  const frameless = icon.noBorder || icon.frameColor === 'none';
  const frame = icon.frameColor === 'none' ? 'var(--lum-text, #ECEEF2)' : themeNeutralColour(icon.frameColor, mode);
  const src = icon.source.kind === 'photo' ? photo || icon.source.dataUrl || undefined : undefined;
  return (
    <div
      className={`lum-icon${frameless ? ' is-frameless' : ''}`}
      data-body
      style={{ width: size, height: size, marginLeft: -size / 2, marginTop: -size / 2, color: frame, borderColor: frame }}
      title={icon.label || 'Topic icon'}
      onPointerDown={(e) => onPress('body', e)}
    >
      {src ? <img className="lum-icon__photo" src={src} alt="" draggable={false} /> : <div className="lum-icon__glyph" data-key={icon.source.kind === 'builtin' ? icon.source.key : undefined} />}
      {icon.label && <div className="lum-icon__label">{icon.label}</div>}
      <ResizeHandle onPress={onPress} title="Drag to resize" />
    </div>
  );
});

export const PortBody = memo(function PortBody({
  port,
  heldSlots,
  onPress,
}: {
  port: SpacePort;
  heldSlots: readonly number[];
  onPress: HandlePress;
}) {
  const size = port.size ?? PORT_DEFAULT_SIZE;
  const k = size / PORT_DEFAULT_SIZE;
  return (
    <div className="lum-port" data-body style={{ width: size, height: size, marginLeft: -size / 2, marginTop: -size / 2 }} onPointerDown={(e) => onPress('body', e)}>
      <div className="lum-port__station" style={{ transform: `scale(${k}) rotate(45deg)` }} />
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
      {port.title && (
        <div className="lum-port__title" style={{ top: size / 2 + 86 * k }}>
          {port.title}
        </div>
      )}
      <div className="lum-resize" title="Drag to resize the Space Port" data-handle="corner" onPointerDown={(e) => onPress('corner', e)} />
    </div>
  );
});

const FRAMELESS = new Set(['pop', 'orbit', 'xy-graph', 'line', 'timer']);
const NO_RESIZE = new Set(['orbit', 'xy-graph', 'line', 'timer']);

export const TemplateBody = memo(function TemplateBody({
  template: t,
  selected,
  occupied,
  onPress,
}: {
  template: Template;
  selected: boolean;
  occupied: boolean;
  onPress: HandlePress;
}) {
  const framed = !FRAMELESS.has(t.kind);
  const press = (h: Handle) => (e: ReactPointerEvent) => onPress(h, e);
  return (
    <div
      className={`lum-template lum-template--${t.kind}${framed ? ' is-framed' : ''}${selected ? ' is-selected' : ''}${occupied ? ' is-occupied' : ''}`}
      data-body
      data-template-kind={t.kind}
      style={{ width: t.w, height: t.h, marginLeft: -t.w / 2, marginTop: -t.h / 2 }}
    >
      {framed && t.kind !== 'todo' && <div className="lum-template__header" onPointerDown={press('body')}>⋯</div>}
      {t.kind === 'todo' && (
        <div className="lum-template__list" onPointerDown={press('body')} style={{ fontSize: (15 * t.w) / 260 }}>
          {(t.todoItems?.length ? t.todoItems : [{ id: '-', text: '', done: false }]).map((item) => (
            <div key={item.id} className={`lum-todo${item.done ? ' is-done' : ''}`}>
              {item.text || 'To do…'}
            </div>
          ))}
        </div>
      )}
      {(t.kind === 'pop' || t.kind === 'timer') && <div className="lum-template__disc" onPointerDown={press('body')} />}
      {t.kind === 'orbit' && <OrbitDrawing t={t} onPress={onPress} />}
      {t.kind === 'xy-graph' && <GraphDrawing t={t} onPress={onPress} />}
      {t.kind === 'line' && <LineDrawing t={t} onPress={onPress} />}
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
  const L = t.armL ?? 150;
  const R = t.armR ?? 150;
  const U = t.armU ?? 150;
  const D = t.armD ?? 150;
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
  const e = lineEnds(t);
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
