// The page elements around the scene: menus, breadcrumb, palette switch,
// save badge or map list, hint, and the selection tooltip.

import { button, el } from './dom';
import type { Palette } from './params';

export interface ChromeActions {
  embedded: boolean;
  onPalette(p: Palette): void;
  onToggleGrid(): void;
  onToggleFlat(): void;
  onToggleAtlas(): void;
  onTogglePause(): void;
  onTitles(which: 'l1' | 'l2' | 'l3'): void;
  onCoreMode(mode: 'text' | 'image' | '3d'): void;
  onRenameCore(): void;
  onTogglePalette(): void;
  onResetAll(): void;
  onCrumb(id: string): void;
  onMapsMenu(): void;
  onSwitchMap(id: string): void;
  onExportMap(id: string): void;
  onRenameMap(id: string): void;
  onDeleteMap(id: string): void;
  onNewMap(): void;
  onBackup(): void;
  onImport(text: string): void;
}

export interface TipSpec {
  label: string;
  x: number;
  y: number;
  pointer: { x: number; y: number };
  canDrill: boolean;
  globe: 'open' | 'create' | null;
  onDrill(): void;
  onDelete(): void;
  onGlobe(): void;
  onEnter(): void;
  onLeave(): void;
}

export interface Chrome {
  setCrumbs(items: { id: string; label: string }[]): void;
  setPalette(p: Palette): void;
  setGrid(hidden: boolean): void;
  setFlat(flat: boolean): void;
  setPaletteShown(shown: boolean): void;
  setAtlas(atlas: boolean, available: boolean): void;
  setPaused(paused: boolean): void;
  setTitles(t: { l1: boolean; l2: boolean; l3: boolean }): void;
  setBadge(text: string, kind: string): void;
  setMapName(name: string): void;
  showMaps(rows: { id: string; name: string; active: boolean }[]): void;
  showTip(tip: TipSpec): void;
  hideTip(): void;
  closeMenus(): void;
  pickFile(accept: string): Promise<File | null>;
}

/** Imported files are read only up to this size. */
const MAX_FILE = 8 * 1024 * 1024;

export function buildChrome(root: HTMLElement, a: ChromeActions): Chrome {
  const menus: HTMLElement[] = [];
  const closeMenus = (): void => menus.forEach((m) => (m.hidden = true));
  const menu = (label: string, items: HTMLElement[]): HTMLElement => {
    const list = el('div', { className: 'mm-menu-list' }, items);
    list.hidden = true;
    menus.push(list);
    const head = button(label, undefined, (e) => {
      e.stopPropagation();
      const open = list.hidden;
      closeMenus();
      list.hidden = !open;
    }, 'mm-menu-head');
    return el('div', { className: 'mm-menu' }, [head, list]);
  };
  const item = (label: string, fn: () => void, extra?: HTMLElement): HTMLButtonElement => {
    const b = button(label, undefined, () => {
      closeMenus();
      fn();
    }, 'mm-menu-item');
    if (extra) b.prepend(extra);
    return b;
  };
  const dot = (colour: string): HTMLElement => el('span', { className: 'mm-dot', style: { background: colour } });
  const check = { l1: item('White', () => a.onTitles('l1'), dot('#ffffff')), l2: item('Blue', () => a.onTitles('l2'), dot('#5aa0ff')), l3: item('Purple', () => a.onTitles('l3'), dot('#b08cff')) };
  const flatItem = item('2D', a.onToggleFlat);
  const atlasItem = item('Atlas', a.onToggleAtlas);
  const gridItem = item('Show grid', a.onToggleGrid);
  gridItem.append(el('span', { className: 'mm-hint-key', text: '⌘H' }));
  const paletteItem = item('Hide Pallet', a.onTogglePalette);
  const pause = button('⏸', 'Pause', a.onTogglePause, 'mm-icon-btn');

  const bar = el('div', { className: 'mm-menubar' }, [
    menu('Create', [
      el('div', { className: 'mm-menu-label', text: 'Core' }),
      item('Text', () => a.onCoreMode('text')),
      item('Image', () => a.onCoreMode('image')),
      item('3D Image', () => a.onCoreMode('3d')),
      item('Rename Core', a.onRenameCore),
      item('Reset All', a.onResetAll),
      paletteItem,
    ]),
    menu('View', [el('div', { className: 'mm-menu-label', text: 'Titles' }), check.l1, check.l2, check.l3, atlasItem, flatItem, gridItem]),
    pause,
  ]);
  const legend = el('div', { className: 'mm-legend' }, [
    el('span', { className: 'mm-lx', text: 'X axis' }),
    el('span', { className: 'mm-ly', text: 'Y axis' }),
    el('span', { className: 'mm-lz', text: 'Z axis' }),
    el('span', { className: 'mm-ld', text: 'Diagonals' }),
  ]);
  const panel = el('div', { className: 'mm-panel' }, [el('div', { className: 'mm-title', text: '3D Mind Map' }), legend, bar]);

  const crumbs = el('nav', { className: 'mm-crumbs', attrs: { 'aria-label': 'Breadcrumb' } });
  const space = button('Space', undefined, () => a.onPalette('space'), 'mm-seg');
  const paper = button('Paper', undefined, () => a.onPalette('paper'), 'mm-seg');
  const badge = el('div', { className: 'mm-badge', attrs: { role: 'status' } });
  const mapsList = el('div', { className: 'mm-maps' });
  mapsList.hidden = true;
  menus.push(mapsList);
  const mapsPill = button('', undefined, (e) => {
    e.stopPropagation();
    const open = mapsList.hidden;
    closeMenus();
    if (open) {
      a.onMapsMenu();
      mapsList.hidden = false;
    }
  }, 'mm-maps-pill');
  const right = el('div', { className: 'mm-right' }, [
    el('div', { className: 'mm-segmented' }, [space, paper]),
    a.embedded ? badge : el('div', { className: 'mm-maps-wrap' }, [mapsPill, mapsList]),
  ]);
  const hint = el('div', { className: 'mm-hint' }, [
    'drag to rotate · scroll to zoom',
    'In show grid, click + to add',
    'Enter = create · Tab = create + go a level deeper',
    'Clear title + Enter = remove',
    'Hover on a topic + to drill in',
  ].map((line) => el('div', { text: line })));
  const tip = el('div', { className: 'mm-tip' });
  tip.hidden = true;
  root.append(panel, crumbs, right, hint, tip);
  root.addEventListener('click', closeMenus);

  const pickFile = (accept: string): Promise<File | null> =>
    new Promise((resolve) => {
      const picker = el('input', { attrs: { type: 'file', accept } });
      picker.addEventListener('change', () => resolve(picker.files?.[0] ?? null));
      picker.click();
    });

  return {
    setCrumbs(items) {
      crumbs.replaceChildren();
      items.forEach((c, i) => {
        if (i > 0) crumbs.append(el('span', { className: 'mm-sep', text: '›' }));
        const last = i === items.length - 1;
        crumbs.append(last ? el('span', { className: 'mm-crumb mm-current', text: c.label }) : button(c.label, undefined, () => a.onCrumb(c.id), 'mm-crumb'));
      });
    },
    setPalette(p) {
      space.classList.toggle('mm-on', p === 'space');
      paper.classList.toggle('mm-on', p === 'paper');
    },
    setGrid(hidden) {
      gridItem.firstChild!.textContent = hidden ? 'Show grid' : 'Hide grid';
    },
    setAtlas(atlas, available) {
      atlasItem.classList.toggle('mm-checked', atlas);
      atlasItem.disabled = !available;
    },
    setPaletteShown(shown) {
      paletteItem.textContent = shown ? 'Hide Pallet' : 'Show Pallet';
    },
    setFlat(flat) {
      flatItem.textContent = flat ? '3D' : '2D';
    },
    setPaused(paused) {
      pause.textContent = paused ? '▶' : '⏸';
      pause.title = paused ? 'Resume' : 'Pause';
    },
    setTitles(t) {
      for (const k of ['l1', 'l2', 'l3'] as const) check[k].classList.toggle('mm-checked', t[k]);
    },
    setBadge(text, kind) {
      badge.textContent = text;
      badge.dataset.state = kind;
    },
    setMapName(name) {
      mapsPill.textContent = name;
    },
    showMaps(rows) {
      const file = el('input', { attrs: { type: 'file', accept: 'application/json,.json' } });
      file.hidden = true;
      file.addEventListener('change', () => {
        const f = file.files?.[0];
        if (!f) return;
        if (f.size > MAX_FILE) return a.onImport('');
        void f.text().then(a.onImport);
      });
      mapsList.replaceChildren(
        el('div', { className: 'mm-menu-label', text: 'Mind Maps' }),
        ...rows.map((r) =>
          el('div', { className: `mm-map-row${r.active ? ' mm-current' : ''}` }, [
            button(r.name, undefined, () => {
              closeMenus();
              a.onSwitchMap(r.id);
            }, 'mm-map-name'),
            button('⬇', 'Export this map', () => a.onExportMap(r.id), 'mm-icon-btn'),
            button('✎', 'Rename', () => a.onRenameMap(r.id), 'mm-icon-btn'),
            button('×', 'Delete', () => a.onDeleteMap(r.id), 'mm-icon-btn'),
          ]),
        ),
        button('+ New mind map', undefined, a.onNewMap, 'mm-menu-item'),
        button('⬇ Backup all', 'Download all maps as one JSON backup', a.onBackup, 'mm-menu-item'),
        button('⬆ Import', 'Restore maps from a backup file', () => file.click(), 'mm-menu-item'),
        file,
      );
      mapsList.onclick = (e) => e.stopPropagation();
    },
    showTip(t) {
      const kids: HTMLElement[] = [el('div', { className: 'mm-tip-label', text: t.label, style: { left: `${t.pointer.x + 14}px`, top: `${t.pointer.y - 10}px` } })];
      const above = t.y - 34;
      const both = t.canDrill;
      if (t.canDrill) {
        kids.push(el('button', { className: 'mm-round mm-tip-btn', text: '+', title: `Drill into ${t.label}`, attrs: { type: 'button' }, style: { left: `${t.x - 20}px`, top: `${above}px` }, on: { click: t.onDrill } }));
      }
      kids.push(el('button', { className: 'mm-round mm-tip-btn', text: '×', title: `Delete ${t.label}`, attrs: { type: 'button' }, style: { left: `${both ? t.x + 20 : t.x}px`, top: `${above}px` }, on: { click: t.onDelete } }));
      if (t.globe) {
        const title = t.globe === 'open' ? 'Open this topic’s globe' : 'Create this topic’s globe';
        kids.push(el('button', { className: 'mm-round mm-tip-btn', text: '◉', title, attrs: { type: 'button' }, style: { left: `${t.x}px`, top: `${t.y + 30}px` }, on: { click: t.onGlobe } }));
      }
      tip.replaceChildren(...kids);
      tip.onpointerenter = t.onEnter;
      tip.onpointerleave = t.onLeave;
      for (const k of kids) {
        k.onpointerenter = t.onEnter;
        k.onpointerleave = t.onLeave;
      }
      tip.hidden = false;
    },
    hideTip() {
      tip.hidden = true;
      tip.replaceChildren();
    },
    closeMenus,
    pickFile,
  };
}
