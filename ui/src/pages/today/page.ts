// The Daywheel page: takes the main window's state messages, shows one day
// on the two dials and sends back only requests.

import { readEventsMessage } from '../../calendar/todayMessages';
import type { CalendarEventRecord } from '../../calendar/record';
import { CENTRES, buildDials, polar, type Dials } from './dials';
import {
  LOADING,
  WAITING,
  clockText,
  dateWindowText,
  dayKeyOfDate,
  dayView,
  easeOut,
  firstSentence,
  nowTarget,
  petalHour,
  statusOf,
  timeText,
  turnTowards,
  viewedClock,
  type DialEvent,
  type DialName,
  type Status,
} from './model';

export interface PageEnv {
  channel: { postMessage(m: unknown): void; onmessage: ((e: MessageEvent) => void) | null };
  now(): number;
  closeWindow(): void;
  reducedMotion(): boolean;
}

const $ = <T extends HTMLElement>(id: string): T => document.getElementById(id) as T;

function textMeasurer(): (t: string) => number {
  const ctx = document.createElement('canvas').getContext('2d');
  const family = getComputedStyle(document.body).fontFamily || 'sans-serif';
  if (!ctx) return (t) => Array.from(t).length * 8.5;
  return (t) => {
    ctx.font = `400 17px ${family}`;
    return ctx.measureText(t).width;
  };
}

export function startTodayPage(env: PageEnv): void {
  const svg = document.getElementById('dials') as unknown as SVGSVGElement;
  const stage = $<HTMLDivElement>('stage');
  const status = $<HTMLParagraphElement>('status');
  const connectBox = $<HTMLDivElement>('connect');
  const connectForm = $<HTMLFormElement>('connect-form');
  const connectUrl = $<HTMLInputElement>('connect-url');
  const connectButton = $<HTMLButtonElement>('connect-button');
  const detail = $<HTMLDivElement>('detail');

  let measure = textMeasurer();
  const dials: Dials = buildDials(svg, (t) => measure(t));
  let angle = 0;
  let offset = 0;
  let viewedDay = '';
  let records: CalendarEventRecord[] = [];
  let hours: (DialEvent | null)[] = new Array(24).fill(null);
  let selected: { dial: DialName; h: number } | null = null;
  let arrived = false;
  let connecting = false;
  let animation = 0;

  const clock = (): Date => viewedClock(env.now(), offset);
  const post = (m: unknown): void => env.channel.postMessage(m);

  const setStatus = (s: Status): void => {
    status.textContent = s.text;
    status.className = `status ${s.tone}`;
  };

  const updateClock = (): void => {
    const d = clock();
    dials.setClock(dateWindowText(d), timeText(d));
  };

  const renderCurrent = (): void => {
    const event = hours[clock().getHours()];
    $('current-title').textContent = event ? `${clockText(event.start, false)} ${event.summary}` : '';
    const place = $('current-place');
    place.replaceChildren();
    if (event?.location) {
      const b = document.createElement('b');
      b.textContent = 'Where';
      place.append(b, `: ${event.location}`);
    }
    $('current-description').textContent = event?.description ?? '';
    $('current-end').textContent = event ? `${clockText(event.end, false)} End` : '';
  };

  const markNow = (): void => {
    dials.mark(clock().getHours());
    renderCurrent();
  };

  const loadDay = (key: string): void => {
    viewedDay = key;
    const view = dayView(records, key);
    hours = view.hours;
    const list = $('all-day');
    list.replaceChildren(
      ...view.allDay.map((t) => {
        const li = document.createElement('li');
        li.textContent = t;
        return li;
      }),
    );
    dials.setTitles(hours);
    markNow();
    dials.draw(angle);
  };

  const dayCheck = (): void => {
    const key = dayKeyOfDate(clock());
    if (key !== viewedDay) loadDay(key);
  };

  const animateTo = (target: number): void => {
    cancelAnimationFrame(animation);
    if (env.reducedMotion()) {
      angle = target;
      dials.draw(angle);
      return;
    }
    const from = angle;
    const began = performance.now();
    const step = (t: number): void => {
      const k = Math.min(1, (t - began) / 260);
      angle = from + (target - from) * easeOut(k);
      dials.draw(angle);
      if (k < 1) animation = requestAnimationFrame(step);
    };
    animation = requestAnimationFrame(step);
  };

  const turnToNow = (): void => {
    markNow();
    animateTo(turnTowards(angle, nowTarget(clock().getHours())));
  };

  const closeDetail = (): void => {
    selected = null;
    dials.select(null);
    detail.hidden = true;
  };

  const openDetail = (dial: DialName, h: number): void => {
    selected = { dial, h };
    dials.select(selected);
    const hour = petalHour(dial, h);
    const event = hours[hour];
    $('detail-time').textContent = event
      ? `${clockText(event.start)} – ${clockText(event.end)}`
      : clockText(hour);
    $('detail-title').textContent = event ? event.summary : 'Nothing scheduled';
    $('detail-place').textContent = event?.location ?? '';
    $('detail-description').textContent = event ? firstSentence(event.description) : '';
    detail.style.borderLeftColor = event ? (event.color ?? '#616161') : 'var(--ink)';
    detail.hidden = false;
    placeDetail(dial, h);
  };

  const placeDetail = (dial: DialName, h: number): void => {
    const scale = stage.clientWidth / 1260;
    const { x: cx, y: cy } = CENTRES[dial];
    const a = (h % 12) * 30 + angle;
    // Just beyond the petal's tip along the line from the centre.
    const anchor = polar(cx, cy, (92 + 240) / 2 + 74 + 14, a);
    const px = anchor.x * scale;
    const py = anchor.y * scale;
    const width = detail.offsetWidth;
    const height = detail.offsetHeight;
    const sin = Math.sin((a * Math.PI) / 180);
    const pointsRight = sin > 1e-6 || Math.abs(sin) <= 1e-6;
    let left = pointsRight ? px : px - width;
    let top = py - height / 2;
    left = Math.max(0, Math.min(left, stage.clientWidth - width));
    top = Math.max(0, Math.min(top, stage.clientHeight - height));
    detail.style.left = `${left}px`;
    detail.style.top = `${top}px`;
  };

  const stepBy = (hoursDelta: number | null): void => {
    offset = hoursDelta === null ? 0 : offset + hoursDelta;
    dayCheck();
    updateClock();
    turnToNow();
  };

  // Receiving the main window's state.
  env.channel.onmessage = (e) => {
    const m = readEventsMessage(e.data);
    if (!m) return;
    arrived = true;
    records = m.events;
    loadDay(dayKeyOfDate(clock()));
    connectBox.hidden = m.connected !== false;
    if (!m.refreshing && connecting) {
      connecting = false;
      connectButton.textContent = 'Connect';
      connectButton.disabled = false;
    }
    setStatus(statusOf(m, connecting));
  };

  // Input.
  $('step-back').addEventListener('click', () => stepBy(-1));
  $('step-forward').addEventListener('click', () => stepBy(1));
  $('step-now').addEventListener('click', () => stepBy(null));
  $('refresh').addEventListener('click', () => {
    setStatus({ text: 'Refreshing…', tone: 'plain' });
    post({ type: 'refresh' });
  });
  $('link-help').addEventListener('click', () => post({ type: 'open-link-help' }));
  connectForm.addEventListener('submit', (e) => {
    e.preventDefault();
    const url = connectUrl.value.trim();
    if (url === '' || connecting) return;
    connecting = true;
    connectButton.textContent = 'Connecting…';
    connectButton.disabled = true;
    connectUrl.value = '';
    setStatus({ text: 'Connecting…', tone: 'plain' });
    post({ type: 'connect', url });
  });

  const inTextField = (t: EventTarget | null): boolean =>
    t instanceof HTMLInputElement || t instanceof HTMLTextAreaElement || (t instanceof HTMLElement && t.isContentEditable);

  document.addEventListener('keydown', (e) => {
    if (e.key === 'Escape') {
      if (!detail.hidden) closeDetail();
      else if (document.activeElement === connectUrl) connectUrl.blur();
      else env.closeWindow();
      return;
    }
    if ((e.key === 'ArrowLeft' || e.key === 'ArrowRight') && !inTextField(e.target)) {
      e.preventDefault();
      stepBy(e.key === 'ArrowLeft' ? -1 : 1);
      return;
    }
    if (e.key === 'Enter' || e.key === ' ') {
      const p = dials.petalAt(e.target);
      if (p) {
        e.preventDefault();
        openDetail(p.dial, p.h);
      }
    }
  });

  // Dragging a dial.
  const svgPoint = (e: PointerEvent): { x: number; y: number } => {
    const m = svg.getScreenCTM();
    if (!m) return { x: e.clientX, y: e.clientY };
    const p = new DOMPoint(e.clientX, e.clientY).matrixTransform(m.inverse());
    return { x: p.x, y: p.y };
  };
  const pointerAngle = (dial: DialName, e: PointerEvent): number => {
    const p = svgPoint(e);
    const c = CENTRES[dial];
    return (Math.atan2(p.x - c.x, c.y - p.y) * 180) / Math.PI;
  };
  let drag: { dial: DialName; startAngle: number; startPointer: number; moved: boolean; petal: ReturnType<Dials['petalAt']>; id: number } | null = null;

  svg.addEventListener('pointerdown', (e) => {
    const dial = dials.dialAt(e.target);
    if (!dial) return;
    cancelAnimationFrame(animation);
    drag = { dial, startAngle: angle, startPointer: pointerAngle(dial, e), moved: false, petal: dials.petalAt(e.target), id: e.pointerId };
    try {
      svg.setPointerCapture(e.pointerId);
    } catch {
      // Capture is a nicety; the drag works without it inside the drawing.
    }
  });
  svg.addEventListener('pointermove', (e) => {
    if (!drag || e.pointerId !== drag.id) return;
    let delta = pointerAngle(drag.dial, e) - drag.startPointer;
    delta = ((delta + 540) % 360) - 180;
    if (!drag.moved && Math.abs(delta) > 2) {
      drag.moved = true;
      closeDetail();
    }
    if (drag.moved) {
      angle = drag.startAngle + delta;
      dials.draw(angle);
    }
  });
  const endDrag = (e: PointerEvent): void => {
    if (!drag || e.pointerId !== drag.id) return;
    const d = drag;
    drag = null;
    if (d.moved) animateTo(Math.round(angle / 30) * 30);
    else if (d.petal && e.type === 'pointerup') openDetail(d.petal.dial, d.petal.h);
  };
  svg.addEventListener('pointerup', endDrag);
  svg.addEventListener('pointercancel', endDrag);

  document.addEventListener('pointerdown', (e) => {
    if (detail.hidden) return;
    const t = e.target;
    if (t instanceof Node && detail.contains(t)) return;
    if (dials.petalAt(t)) return;
    closeDetail();
  });

  // Start.
  setStatus({ text: LOADING, tone: 'plain' });
  updateClock();
  loadDay(dayKeyOfDate(clock()));
  turnToNow();
  post({ type: 'request' });
  setTimeout(() => {
    if (!arrived) post({ type: 'request' });
  }, 1200);
  setTimeout(() => {
    if (!arrived) setStatus({ text: WAITING, tone: 'warn' });
  }, 3000);
  setInterval(updateClock, 15_000);
  setInterval(() => {
    dayCheck();
    updateClock();
    markNow();
  }, 60_000);

  // Fonts change text widths: fit the titles again once they have loaded.
  void document.fonts?.ready.then(() => {
    measure = textMeasurer();
    loadDay(viewedDay);
  });
}
