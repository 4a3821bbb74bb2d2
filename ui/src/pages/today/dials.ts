// The drawing: two dials of twelve petals, the idler gear, the date window
// and the clock. Built once; afterwards only transforms, classes and texts change.

import { fitText, petalHour, type DialEvent, type DialName } from './model';

const NS = 'http://www.w3.org/2000/svg';

export const CENTRES: Record<DialName, { x: number; y: number }> = { am: { x: 620, y: 290 }, pm: { x: 328, y: 796 } };
const GEAR = { x: 474, y: 543 };
const FACE_COLOURS: Record<DialName, string> = { am: '#7cff00', pm: '#ffff00' };
const PETAL_INNER = 92;
const PETAL_OUTER = 240;
const PETAL_WIDTH = 40;
const TITLE_RADIUS = 166;
const TITLE_MAX = 134;
const HOURS = Array.from({ length: 12 }, (_, i) => i + 1);

function el<K extends keyof SVGElementTagNameMap>(
  name: K,
  attrs: Record<string, string | number>,
  parent?: Element,
): SVGElementTagNameMap[K] {
  const node = document.createElementNS(NS, name);
  for (const [k, v] of Object.entries(attrs)) node.setAttribute(k, String(v));
  parent?.appendChild(node);
  return node;
}

export function polar(cx: number, cy: number, r: number, deg: number): { x: number; y: number } {
  const rad = (deg * Math.PI) / 180;
  return { x: cx + r * Math.sin(rad), y: cy - r * Math.cos(rad) };
}

const norm = (deg: number): number => ((deg % 360) + 360) % 360;

interface DialParts {
  group: SVGGElement;
  rotor: SVGGElement;
  petals: Map<number, SVGGElement>;
  titles: Map<number, SVGTextElement>;
  faceNumbers: Map<number, SVGTextElement>;
  hourLabels: Map<number, SVGTextElement>;
}

export interface Dials {
  svg: SVGSVGElement;
  draw(angle: number): void;
  setTitles(hours: readonly (DialEvent | null)[]): void;
  /** Now ring, past petals and the dimmed dial for a 24-hour clock hour. */
  mark(nowHour: number): void;
  select(target: { dial: DialName; h: number } | null): void;
  setClock(date: string, time: string): void;
  petalAt(node: EventTarget | null): { dial: DialName; h: number } | null;
  dialAt(node: EventTarget | null): DialName | null;
  petal(dial: DialName, h: number): SVGGElement;
}

export function buildDials(svg: SVGSVGElement, measure: (text: string) => number): Dials {
  svg.replaceChildren();
  const gear = buildGear(svg);
  const parts = {} as Record<DialName, DialParts>;
  for (const dial of ['am', 'pm'] as const) parts[dial] = buildDial(svg, dial);
  const dateWindow = el('g', {}, svg);
  el('rect', { x: 980, y: 264, width: 160, height: 52, rx: 4, fill: '#fff', class: 'date-box' }, dateWindow).style.stroke =
    'var(--ink)';
  dateWindow.querySelector('rect')!.setAttribute('stroke-width', '3.5');
  const dateText = el('text', { x: 1060, y: 291, 'text-anchor': 'middle', 'dominant-baseline': 'central', class: 'date-text' }, dateWindow);
  // Centred on its line so the large digits clear both the date window and the all-day list.
  const timeText = el('text', { x: 980, y: 356, 'dominant-baseline': 'central', class: 'time-text' }, svg);

  let angle = 0;
  let titleOf: readonly (DialEvent | null)[] = new Array(24).fill(null);

  const placeTitle = (dial: DialName, h: number): void => {
    const text = parts[dial].titles.get(h);
    if (!text) return;
    const { x: cx, y: cy } = CENTRES[dial];
    const a = (h % 12) * 30 + angle;
    const p = polar(cx, cy, TITLE_RADIUS, a);
    // Along the petal, and turned over when the petal points down so it reads left to right.
    const down = norm(a) > 90 && norm(a) < 270;
    text.setAttribute('transform', `translate(${p.x} ${p.y}) rotate(${a - 90 + (down ? 180 : 0)})`);
  };

  return {
    svg,
    draw(next) {
      angle = next;
      for (const dial of ['am', 'pm'] as const) {
        const { x: cx, y: cy } = CENTRES[dial];
        const d = parts[dial];
        d.rotor.setAttribute('transform', `rotate(${angle} ${cx} ${cy})`);
        for (const h of HOURS) {
          const a = (h % 12) * 30 + angle;
          const label = polar(cx, cy, 264, a);
          d.hourLabels.get(h)!.setAttribute('x', String(label.x));
          d.hourLabels.get(h)!.setAttribute('y', String(label.y));
          const num = polar(cx, cy, 72, a);
          d.faceNumbers.get(h)!.setAttribute('x', String(num.x));
          d.faceNumbers.get(h)!.setAttribute('y', String(num.y));
          placeTitle(dial, h);
        }
      }
      gear.setAttribute('transform', `rotate(${-2 * angle} ${GEAR.x} ${GEAR.y})`);
    },
    setTitles(hours) {
      titleOf = hours;
      for (const dial of ['am', 'pm'] as const) {
        const d = parts[dial];
        for (const t of d.titles.values()) t.remove();
        d.titles.clear();
        for (const h of HOURS) {
          const event = titleOf[petalHour(dial, h)];
          if (!event) continue;
          const text = el('text', { 'text-anchor': 'middle', 'dominant-baseline': 'central', class: 'title-text' });
          // Inserted as text, never as markup.
          text.textContent = fitText(event.summary, measure, TITLE_MAX);
          d.rotor.parentNode!.insertBefore(text, d.rotor.nextSibling);
          d.titles.set(h, text);
          placeTitle(dial, h);
        }
      }
    },
    mark(nowHour) {
      for (const dial of ['am', 'pm'] as const) {
        const d = parts[dial];
        const holds = dial === (nowHour < 12 ? 'am' : 'pm');
        d.group.classList.toggle('dimmed', !holds);
        for (const h of HOURS) {
          const hour = petalHour(dial, h);
          d.petals.get(h)!.classList.toggle('now', hour === nowHour);
          d.petals.get(h)!.classList.toggle('past', hour < nowHour);
          d.titles.get(h)?.classList.toggle('past', hour < nowHour);
        }
      }
    },
    select(target) {
      for (const dial of ['am', 'pm'] as const) {
        for (const [h, p] of parts[dial].petals) p.classList.toggle('selected', !!target && target.dial === dial && target.h === h);
      }
    },
    setClock(date, time) {
      dateText.textContent = date;
      timeText.textContent = time;
    },
    petalAt(node) {
      const petal = node instanceof Element ? node.closest('.petal') : null;
      if (!petal) return null;
      const dial = petal.getAttribute('data-dial');
      const h = Number(petal.getAttribute('data-h'));
      return (dial === 'am' || dial === 'pm') && h >= 1 && h <= 12 ? { dial, h } : null;
    },
    dialAt(node) {
      const group = node instanceof Element ? node.closest('.dial') : null;
      const dial = group?.getAttribute('data-dial');
      return dial === 'am' || dial === 'pm' ? dial : null;
    },
    petal: (dial, h) => parts[dial].petals.get(h)!,
  };
}

function buildDial(svg: SVGSVGElement, dial: DialName): DialParts {
  const { x: cx, y: cy } = CENTRES[dial];
  const group = el('g', { class: `dial dial-${dial}`, 'data-dial': dial }, svg);
  const rotor = el('g', {}, group);
  const petals = new Map<number, SVGGElement>();
  const suffix = dial === 'am' ? 'AM' : 'PM';
  for (const h of HOURS) {
    const petal = el('g', { class: 'petal', role: 'button', tabindex: 0, 'aria-label': `${h} ${suffix}`, 'data-dial': dial, 'data-h': h }, rotor);
    el(
      'rect',
      {
        x: cx - PETAL_WIDTH / 2,
        y: cy - PETAL_OUTER,
        width: PETAL_WIDTH,
        height: PETAL_OUTER - PETAL_INNER,
        rx: 3,
        transform: `rotate(${(h % 12) * 30} ${cx} ${cy})`,
      },
      petal,
    );
    petals.set(h, petal);
  }
  el('circle', { cx, cy, r: 104, fill: FACE_COLOURS[dial] }, group);
  const faceNumbers = new Map<number, SVGTextElement>();
  const hourLabels = new Map<number, SVGTextElement>();
  for (const h of HOURS) {
    const n = el('text', { 'text-anchor': 'middle', 'dominant-baseline': 'central', class: 'face-number', 'pointer-events': 'none' }, group);
    n.textContent = String(h);
    faceNumbers.set(h, n);
    const l = el('text', { 'text-anchor': 'middle', 'dominant-baseline': 'central', class: 'hour-label', 'pointer-events': 'none' }, group);
    l.textContent = String(h);
    hourLabels.set(h, l);
  }
  const centre = el('text', { x: cx, y: cy + 2, 'text-anchor': 'middle', 'dominant-baseline': 'central', class: 'centre-label', 'pointer-events': 'none' }, group);
  centre.textContent = suffix;
  return { group, rotor, petals, titles: new Map(), faceNumbers, hourLabels };
}

function buildGear(svg: SVGSVGElement): SVGGElement {
  const g = el('g', { 'pointer-events': 'none', 'aria-hidden': 'true' }, svg);
  const { x: cx, y: cy } = GEAR;
  for (let k = 0; k < 6; k++) {
    const points = [
      [-13, -32],
      [13, -32],
      [7, -64],
      [-7, -64],
    ]
      .map(([x, y]) => `${cx + x},${cy + y}`)
      .join(' ');
    el('polygon', { points, fill: '#2b2b2b', stroke: '#7a7a7a', 'stroke-width': 3, 'stroke-linejoin': 'round', transform: `rotate(${k * 60} ${cx} ${cy})` }, g);
  }
  el('circle', { cx, cy, r: 38, fill: '#7a7a7a' }, g);
  const steps = 240;
  const d: string[] = [];
  for (let i = 0; i <= steps; i++) {
    const t = i / steps;
    const p = polar(cx, cy, 32 * t, t * 3 * 360);
    d.push(`${i === 0 ? 'M' : 'L'}${p.x.toFixed(2)} ${p.y.toFixed(2)}`);
  }
  el('path', { d: d.join(' '), fill: 'none', stroke: '#e63329', 'stroke-width': 2.5, 'stroke-linecap': 'round' }, g);
  return g;
}
