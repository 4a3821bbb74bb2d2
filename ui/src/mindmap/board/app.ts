// The board: one map (embedded) or the board's own collection (standalone),
// the current view, and what the pointer and keys do to them.

import * as THREE from 'three';
import { KVO_MM_L1TITLES, KVO_MM_L2TITLES, KVO_MM_L3TITLES, KVO_MM_VIEWMODE, KEY_APP_STATE } from '../../storage/keys';
import { badgeText, type SaveState } from './badge';
import { buildChrome, type Chrome } from './chrome';
import { coreBox } from './coreBox';
import { buildToolPalette } from './toolPalette';
import { el } from './dom';
import { fileToCoreImage, IMAGE_FAILED } from './images';
import { createBoardLink, defaultChannel, type BoardLink } from './link';
import { computeFlatLayout, flatCameraDistance } from './flat';
import { embeddedMap, readBoardParams, type Palette } from './params';
import type { Pickable } from './scene/buildView';
import { Stage } from './scene/stage';
import { parseSlot } from './slots';
import { createMapActions } from './mapActions';
import { loadCollection, mapsByDate, saveCollection, type Collection, type KeyValue } from './standalone';
import {
  addChild,
  blankTree,
  deleteQuestion,
  descendantsOf,
  firstFreeSlot,
  getNode,
  MAX_LEVEL,
  mapName,
  newNodeId,
  pathTo,
  patchNode,
  removeQuestion,
  removeSubtree,
  viewAfterRemoval,
  type BoardTree,
} from './tree';

export const IMPORT_PROMPT = 'Import your existing 3D mind map into this universe? (Your original stays untouched.)';
export const RESET_PROMPT = 'Reset all nodes? This clears your mind map.';
const LINGER_MS = 280;

export interface BoardEnv {
  search: string;
  kv: KeyValue;
  onKvChange(listener: (key: string | null, value: string | null) => void): () => void;
  now(): number;
  confirm(text: string): boolean;
  alert(text: string): void;
  prompt(text: string, value: string): string | null;
  download(fileName: string, text: string): void;
}

export interface Board {
  stage: Stage;
  tree(): BoardTree;
  currentId(): string;
  rebuild(): void;
  dispose(): void;
}

function readTitles(kv: KeyValue): { l1: boolean; l2: boolean; l3: boolean } {
  return { l1: kv.get(KVO_MM_L1TITLES) !== 'false', l2: kv.get(KVO_MM_L2TITLES) !== 'false', l3: kv.get(KVO_MM_L3TITLES) !== 'false' };
}

function initialTree(env: BoardEnv, embedded: boolean, mapKey: string): { tree: BoardTree; collection: Collection | null } {
  if (!embedded) {
    const collection = loadCollection(env.kv, env.now());
    return { tree: collection.maps[collection.activeId].tree, collection };
  }
  const stored = embeddedMap(env.kv.get(KEY_APP_STATE), mapKey);
  if (stored) return { tree: stored.tree, collection: null };
  const own = loadCollection({ ...env.kv, set: () => {}, remove: () => {} }, env.now());
  const active = own.maps[own.activeId];
  if (active && Object.keys(active.tree.nodes).length > 1 && env.confirm(IMPORT_PROMPT)) {
    return { tree: active.tree, collection: null };
  }
  return { tree: blankTree(), collection: null };
}

export function startBoard(root: HTMLElement, env: BoardEnv): Board {
  const params = readBoardParams(env.search);
  const start = initialTree(env, params.embedded, params.mapKey);
  let tree = start.tree;
  let collection = start.collection;
  let currentId = tree.rootId;
  const storedMode = env.kv.get(KVO_MM_VIEWMODE);
  let palette: Palette = params.mode ?? (storedMode === 'paper' ? 'paper' : 'space');
  let scaffoldHidden = false;
  let flat = false;
  let atlas = false;
  let titles = readTitles(env.kv);
  let saveState: SaveState = { kind: 'idle' };
  let input: { element: HTMLElement; commit(): void; cancel(): void } | null = null;
  let selection: { nodeId: string; timer: number | null } | null = null;

  const stage = new Stage(root);
  const mapActions = createMapActions({
    env,
    get: () => collection,
    show(next, switched) {
      collection = next;
      if (switched) {
        tree = next.maps[next.activeId].tree;
        currentId = tree.rootId;
      }
    },
    saveCurrent: saveStandalone,
    rebuild,
    home: () => void stage.home(600),
    showRows: () => chrome.showMaps(mapRows()),
    showName: () => updateChrome(),
  });
  const chrome: Chrome = buildChrome(root, {
    embedded: params.embedded,
    onPalette: (p) => {
      palette = p;
      try {
        env.kv.set(KVO_MM_VIEWMODE, p);
      } catch {
        /* the choice holds for this window */
      }
      rebuild();
    },
    onToggleGrid: toggleGrid,
    onToggleAtlas: toggleAtlas,
    onToggleFlat: toggleFlat,
    onTogglePalette: () => palettePanel.setOpen(!palettePanel.isOpen()),
    onTogglePause: () => {
      stage.paused = !stage.paused;
      chrome.setPaused(stage.paused);
    },
    onTitles: toggleTitles,
    onCoreMode: setCoreMode,
    onRenameCore: () => editCore(),
    onResetAll: () => {
      if (!env.confirm(RESET_PROMPT)) return;
      currentId = 'core';
      change(blankTree());
    },
    onCrumb: (id) => {
      if (getNode(tree, id)) goTo(id);
    },
    ...mapActions,
  });

  const palettePanel = buildToolPalette({
    onAtlas: toggleAtlas,
    onTitles: toggleTitles,
    onGrid: toggleGrid,
    onFlat: toggleFlat,
    onClosed: () => chrome.setPaletteShown(false),
  });
  root.appendChild(palettePanel.element);

  function toggleAtlas(): void {
    // Atlas is a 3D view only.
    if (flat) return;
    atlas = !atlas;
    rebuild();
  }

  function toggleFlat(): void {
    flat = !flat;
    if (flat) atlas = false;
    stage.controls.enableRotate = !flat;
    stage.controls.maxDistance = flat ? 200 : 25;
    rebuild();
    if (!flat) void stage.home(600);
  }

  function toggleTitles(which: 'l1' | 'l2' | 'l3'): void {
    titles = { ...titles, [which]: !titles[which] };
    const key = which === 'l1' ? KVO_MM_L1TITLES : which === 'l2' ? KVO_MM_L2TITLES : KVO_MM_L3TITLES;
    try {
      env.kv.set(key, String(titles[which]));
    } catch {
      /* kept for this window */
    }
    rebuild();
  }

  // ---- saving ----
  const link: BoardLink | null = params.embedded
    ? createBoardLink({
        mapKey: params.mapKey,
        universeId: params.universeId,
        now: env.now,
        write: (k, v) => env.kv.set(k, v),
        openChannel: defaultChannel,
        onStoreChange: env.onKvChange,
        setTimer: (fn, ms) => window.setTimeout(fn, ms),
        clearTimer: (h) => window.clearTimeout(h as number),
        onSaveState: (s) => {
          saveState = s;
          updateBadge();
        },
        onGlobeCreated: (nodeId, globeId) => {
          const node = getNode(tree, nodeId);
          if (!node || node.globeId === globeId) return;
          change(patchNode(tree, nodeId, { globeId }));
        },
      })
    : null;

  function saveStandalone(): void {
    if (!collection) return;
    const active = collection.maps[collection.activeId];
    collection = { ...collection, maps: { ...collection.maps, [active.id]: { ...active, tree, updatedAt: env.now() } } };
    saveCollection(env.kv, collection);
  }

  function save(): void {
    if (link) link.save(tree, 'Mind Map');
    else saveStandalone();
  }

  function change(next: BoardTree): void {
    tree = next;
    if (!getNode(tree, currentId)) currentId = tree.rootId;
    save();
    rebuild();
  }

  function displayName(): string {
    return params.embedded ? mapName(tree, 'Mind Map') : (collection?.maps[collection.activeId]?.name ?? 'Mind Map');
  }

  function updateBadge(): void {
    if (params.embedded) chrome.setBadge(badgeText(mapName(tree, 'Mind Map'), saveState, env.now()), saveState.kind);
  }

  function mapRows() {
    return collection ? mapsByDate(collection).map((m) => ({ id: m.id, name: m.name, active: m.id === collection?.activeId })) : [];
  }

  function updateChrome(): void {
    chrome.setCrumbs(pathTo(tree, currentId).map((id) => ({ id, label: getNode(tree, id)?.label ?? '' })));
    chrome.setPalette(palette);
    chrome.setGrid(scaffoldHidden);
    chrome.setFlat(flat);
    chrome.setAtlas(atlas, !flat);
    chrome.setPaletteShown(palettePanel.isOpen());
    palettePanel.update({ atlas, flat, gridHidden: scaffoldHidden, titles });
    chrome.setTitles(titles);
    chrome.setMapName(displayName());
    updateBadge();
  }
  const badgeTimer = window.setInterval(updateBadge, 20_000);

  // ---- the view ----
  function nodePosition(id: string): THREE.Vector3 | null {
    const p = stage.view?.pickables.find((x) => x.nodeId === id && x.kind !== 'empty');
    return p ? p.position.clone() : null;
  }

  function rebuild(): void {
    closeInput(false);
    endSelection();
    const current = getNode(tree, currentId);
    stage.setPalette(palette);
    root.dataset.palette = palette;
    const view = stage.show(tree, currentId, {
      palette,
      scaffoldHidden,
      coreMode: current?.coreMode,
      coreImage: current?.coreImage,
      flat,
      atlas,
    });
    if (flat) {
      const d = flatCameraDistance(computeFlatLayout(tree, currentId), stage.camera.aspect);
      void stage.fly(new THREE.Vector3(0, 0, d), new THREE.Vector3(), 400);
    }
    stage.coreMark = view.coreMark;
    stage.clearOverlay();
    const orbLabels: { position: THREE.Vector3; text: string; colour: string; dy: number }[] = [];
    if (current && (current.coreMode ?? 'text') === 'text') stage.place(
        coreBox(current, {
          onEdit: editCore,
          onOutline: (noBorder) => change(patchNode(tree, current.id, { coreNoBorder: noBorder || undefined })),
          onResize: (w, h) => change(patchNode(tree, current.id, { coreW: w, coreH: h })),
        }),
        new THREE.Vector3(),
      );
    for (const spec of view.labels) {
      const node = getNode(tree, spec.nodeId);
      if (!node) continue;
      if (spec.kind === 'child') {
        if (node.level <= 1 && !titles.l1) continue;
        const pill = el('div', { className: `mm-pill mm-pill-l${Math.min(node.level, 3)}`, text: node.label });
        pill.addEventListener('click', (e) => {
          e.stopPropagation();
          editLabel(node.id);
        });
        pill.addEventListener('pointerenter', () => select(node.id));
        pill.addEventListener('pointerleave', () => lingerSelection());
        stage.place(pill, spec.position);
      } else if (node.level === 2 && titles.l2) {
        orbLabels.push({ position: spec.position, text: node.label, colour: 'rgba(65,105,225,0.9)', dy: 0 });
      } else if (node.level === 3 && titles.l3) {
        orbLabels.push({ position: spec.position, text: node.label, colour: 'rgba(140,100,220,0.9)', dy: 22 });
      }
    }
    stage.setOrbLabels(orbLabels);
    updateChrome();
  }

  // ---- navigation ----
  async function drill(id: string): Promise<void> {
    const node = getNode(tree, id);
    if (!node || node.level >= MAX_LEVEL) return;
    closeInput(true);
    endSelection();
    const at = nodePosition(id);
    if (at) {
      const toward = stage.camera.position.clone().lerp(at, 0.6);
      await stage.fly(toward, at, 350);
    }
    goTo(id);
  }

  function goTo(id: string): void {
    currentId = id;
    rebuild();
    if (!flat) void stage.home(600);
  }

  // ---- inputs ----
  function closeInput(commit: boolean): void {
    const open = input;
    if (!open) return;
    input = null;
    if (commit) open.commit();
    else open.cancel();
    open.element.remove();
    stage.clearOverlay((o) => (o as unknown as { element?: HTMLElement }).element !== open.element);
  }

  function openNaming(slotId: string): void {
    const slot = parseSlot(slotId);
    const current = getNode(tree, currentId);
    if (!slot || !current || current.level >= MAX_LEVEL || scaffoldHidden || flat) return;
    closeInput(true);
    const field = el('input', { className: 'mm-input', attrs: { placeholder: 'Title / Enter to save / TAB ↓', maxlength: '500' } });
    const parentId = current.id;
    let done = false;
    const create = (): string | null => {
      const text = field.value.trim();
      if (done || text === '') return null;
      done = true;
      const id = newNodeId();
      tree = addChild(tree, parentId, slotId, text, id);
      return getNode(tree, id) ? id : null;
    };
    input = {
      element: field,
      commit: () => {
        if (create()) {
          save();
          queueMicrotask(rebuild);
        }
      },
      cancel: () => {
        done = true;
      },
    };
    field.addEventListener('keydown', (e) => {
      e.stopPropagation();
      if (e.key === 'Escape') closeInput(false);
      else if (e.key === 'Enter') closeInput(true);
      else if (e.key === 'Tab') {
        e.preventDefault();
        if (field.value.trim() === '') return;
        const id = create();
        input = null;
        field.remove();
        if (!id) return;
        save();
        const child = getNode(tree, id);
        if (child && child.level < MAX_LEVEL) {
          currentId = id;
          rebuild();
          const free = firstFreeSlot(child);
          if (free) openNaming(free);
        } else rebuild();
      }
    });
    field.addEventListener('blur', () => {
      if (input?.element === field) closeInput(true);
    });
    stage.place(field, new THREE.Vector3(...slot.pos));
    field.focus();
  }

  function editLabel(id: string): void {
    const node = getNode(tree, id);
    const at = nodePosition(id);
    if (!node || !at) return;
    closeInput(true);
    const field = el('input', { className: 'mm-input', attrs: { placeholder: 'Clear + Enter to remove', maxlength: '500' } });
    field.value = node.label;
    const rename = (): void => {
      const text = field.value.trim();
      if (text !== '' && text !== node.label) {
        tree = patchNode(tree, id, { label: text });
        save();
        queueMicrotask(rebuild);
      }
    };
    input = { element: field, commit: rename, cancel: () => {} };
    field.addEventListener('keydown', (e) => {
      e.stopPropagation();
      if (e.key === 'Escape') closeInput(false);
      else if (e.key === 'Enter') {
        if (field.value.trim() !== '') return closeInput(true);
        const count = descendantsOf(tree, id).length;
        input = null;
        field.remove();
        if (count > 0 && !env.confirm(removeQuestion(node.label, count))) return rebuild();
        remove(id);
      }
    });
    field.addEventListener('blur', () => {
      if (input?.element === field) closeInput(true);
    });
    stage.place(field, at);
    field.focus();
    field.select();
  }

  function editCore(): void {
    const node = getNode(tree, currentId);
    if (!node) return;
    closeInput(true);
    const area = el('textarea', { className: 'mm-core-edit', attrs: { maxlength: '2000' } });
    area.value = node.label;
    area.style.width = `${node.coreW ?? 320}px`;
    area.style.height = `${node.coreH ?? 120}px`;
    const id = node.id;
    input = {
      element: area,
      commit: () => {
        const text = area.value.replace(/\s+$/, '');
        if (text.trim() === '') return;
        tree = patchNode(tree, id, { label: text, coreW: area.offsetWidth || undefined, coreH: area.offsetHeight || undefined });
        save();
        queueMicrotask(rebuild);
      },
      cancel: () => {},
    };
    area.addEventListener('keydown', (e) => {
      e.stopPropagation();
      if (e.key === 'Escape' || (e.key === 'Enter' && (e.metaKey || e.ctrlKey))) closeInput(true);
    });
    area.addEventListener('blur', () => {
      if (input?.element === area) closeInput(true);
    });
    stage.place(area, new THREE.Vector3());
    area.focus();
  }

  function remove(id: string): void {
    const before = tree;
    currentId = viewAfterRemoval(before, currentId, id);
    change(removeSubtree(before, id));
  }

  async function setCoreMode(mode: 'text' | 'image' | '3d'): Promise<void> {
    const node = getNode(tree, currentId);
    if (!node) return;
    if (mode !== 'image' || node.coreImage) return change(patchNode(tree, node.id, { coreMode: mode }));
    const file = await chrome.pickFile('image/*');
    if (!file) return;
    try {
      const coreImage = await fileToCoreImage(file);
      change(patchNode(tree, node.id, { coreMode: 'image', coreImage }));
    } catch {
      env.alert(IMAGE_FAILED);
    }
  }

  function toggleGrid(): void {
    closeInput(true);
    scaffoldHidden = !scaffoldHidden;
    stage.setScaffoldHidden(scaffoldHidden);
    chrome.setGrid(scaffoldHidden);
    palettePanel.update({ atlas, flat, gridHidden: scaffoldHidden, titles });
  }

  // ---- selection ----
  function select(id: string, point?: { x: number; y: number }): void {
    const node = getNode(tree, id);
    if (!node) return;
    if (selection?.timer) window.clearTimeout(selection.timer);
    selection = { nodeId: id, timer: null };
    const at = nodePosition(id);
    const screen = at ? toScreen(at) : point;
    chrome.showTip({
      label: node.label,
      x: screen?.x ?? 0,
      y: screen?.y ?? 0,
      pointer: point ?? screen ?? { x: 0, y: 0 },
      canDrill: node.level < MAX_LEVEL,
      globe: params.embedded && node.level === 3 ? (node.globeId ? 'open' : 'create') : null,
      onDrill: () => void drill(id),
      onDelete: () => {
        endSelection();
        const count = descendantsOf(tree, id).length;
        if (env.confirm(deleteQuestion(node.label, count))) remove(id);
      },
      onGlobe: () => {
        if (!link) return;
        if (node.globeId) link.focusGlobe(node.globeId);
        else link.createGlobeForNode(id, node.label);
      },
      onEnter: () => {
        if (selection?.timer) window.clearTimeout(selection.timer);
      },
      onLeave: lingerSelection,
    });
  }

  function lingerSelection(): void {
    if (!selection) return;
    if (selection.timer) window.clearTimeout(selection.timer);
    selection.timer = window.setTimeout(endSelection, LINGER_MS);
  }

  function endSelection(): void {
    if (selection?.timer) window.clearTimeout(selection.timer);
    selection = null;
    chrome.hideTip();
  }

  function toScreen(v: THREE.Vector3): { x: number; y: number } {
    const p = v.clone().project(stage.camera);
    const r = stage.renderer.domElement.getBoundingClientRect();
    return { x: r.left + ((p.x + 1) / 2) * r.width, y: r.top + ((1 - p.y) / 2) * r.height };
  }

  // ---- pointer ----
  const surface = stage.labels.domElement;
  let down: { x: number; y: number } | null = null;
  const onDown = (e: PointerEvent): void => {
    down = { x: e.clientX, y: e.clientY };
  };
  const onUp = (e: PointerEvent): void => {
    const from = down;
    down = null;
    if (!from || Math.hypot(e.clientX - from.x, e.clientY - from.y) > 5) return;
    if (e.target !== surface) return;
    if (input) return closeInput(true);
    const hit: Pickable | null = stage.pick(e.clientX, e.clientY, scaffoldHidden);
    if (!hit) return;
    if (hit.kind === 'empty') openNaming(hit.slotId);
    else if (hit.kind === 'filled' && hit.nodeId) editLabel(hit.nodeId);
    else if (hit.kind === 'orb' && hit.nodeId) select(hit.nodeId, { x: e.clientX, y: e.clientY });
  };
  let hoverFrame = 0;
  const onMove = (e: PointerEvent): void => {
    if (down || hoverFrame) return;
    hoverFrame = requestAnimationFrame(() => {
      hoverFrame = 0;
      if (e.target !== surface) return;
      const hit = stage.pick(e.clientX, e.clientY, scaffoldHidden);
      if (hit && hit.kind !== 'empty' && hit.nodeId) {
        if (selection?.nodeId !== hit.nodeId) select(hit.nodeId, { x: e.clientX, y: e.clientY });
        else if (selection.timer) window.clearTimeout(selection.timer);
      } else lingerSelection();
    });
  };
  surface.addEventListener('pointerdown', onDown);
  surface.addEventListener('pointerup', onUp);
  surface.addEventListener('pointermove', onMove);
  const onKey = (e: KeyboardEvent): void => {
    if ((e.metaKey || e.ctrlKey) && e.key.toLowerCase() === 'h') {
      e.preventDefault();
      toggleGrid();
    } else if (e.key === 'Escape') {
      chrome.closeMenus();
      palettePanel.escape();
    }
  };
  window.addEventListener('keydown', onKey);

  rebuild();

  return {
    stage,
    tree: () => tree,
    currentId: () => currentId,
    rebuild,
    dispose() {
      window.clearInterval(badgeTimer);
      window.removeEventListener('keydown', onKey);
      link?.stop();
      stage.dispose();
    },
  };
}
