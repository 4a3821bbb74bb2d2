// The 3D objects of one view: the scaffold, the current node's slots with
// their children, spokes, guides and descendant previews. Everything made
// here is released by `dispose`, except the "+" pictures, which are made
// once per colour scheme and palette.

import * as THREE from 'three';
import type { Palette } from '../params';
import { computeFlatLayout } from '../flat';
import { CORE_R, DIRECTION_KEYS, directionOf, genSlots, parseSlot, SHELLS } from '../slots';
import { getNode, type BoardTree } from '../tree';
import { levelColour, markerColours, PALETTES } from './palettes';

export type PickKind = 'empty' | 'filled' | 'orb';

export interface Pickable {
  object: THREE.Object3D;
  /** The point within `object` for preview orbs, which are drawn together. */
  instanceId?: number;
  position: THREE.Vector3;
  kind: PickKind;
  slotId: string;
  nodeId: string | null;
}

export interface LabelSpec {
  nodeId: string;
  level: number;
  position: THREE.Vector3;
  /** A direct child's pill, or a preview orb's small pill. */
  kind: 'child' | 'orb';
}

export interface BuiltView {
  group: THREE.Group;
  scaffold: THREE.Object3D[];
  pickables: Pickable[];
  labels: LabelSpec[];
  /** The turning mark of a core in "3d" mode. */
  coreMark: THREE.Group | null;
  /** Called when something of the view changes after it was built (a picture loaded). */
  onChange: () => void;
  dispose(): void;
}

export interface ViewOptions {
  palette: Palette;
  scaffoldHidden: boolean;
  coreMode?: 'text' | 'image' | '3d';
  coreImage?: string;
  /** The 2D view: the subtree laid flat, nothing to add to. */
  flat?: boolean;
  /** Word plates at the slots instead of spheres and pills. */
  atlas?: boolean;
}

/** A rounded pill picture of a label, `height` units high, facing outward from the origin. */
function plate(t: Tracker, text: string, level: number, palette: Palette, at: THREE.Vector3): THREE.Mesh {
  const px = level <= 1 ? 52 : 42;
  const font = `${level <= 1 ? '700 ' : ''}${px}px ${level <= 1 ? '"Space Grotesk"' : '"Atkinson Hyperlegible"'}, sans-serif`;
  const canvas = document.createElement('canvas');
  const g = canvas.getContext('2d');
  const shown = text.length > 40 ? `${text.slice(0, 39)}…` : text;
  let width = px * 4;
  if (g) {
    g.font = font;
    width = Math.ceil(g.measureText(shown).width + px);
  }
  const height = Math.ceil(px * 1.5);
  canvas.width = width;
  canvas.height = height;
  if (g) {
    g.fillStyle = level <= 1 ? '#ffffff' : levelColour(level, palette);
    g.beginPath();
    g.roundRect(0, 0, width, height, height / 2);
    g.fill();
    g.font = font;
    g.textAlign = 'center';
    g.textBaseline = 'middle';
    g.fillStyle = level <= 1 ? '#000000' : '#ffffff';
    g.fillText(shown, width / 2, height / 2);
  }
  const texture = t.add(new THREE.CanvasTexture(canvas));
  texture.colorSpace = THREE.SRGBColorSpace;
  const h = level <= 1 ? 0.72 : 0.5;
  const mesh = new THREE.Mesh(
    t.add(new THREE.PlaneGeometry((h * width) / height, h)),
    t.add(new THREE.MeshBasicMaterial({ map: texture, transparent: true, side: THREE.DoubleSide })),
  );
  mesh.position.copy(at);
  mesh.lookAt(at.clone().multiplyScalar(2));
  return mesh;
}

function coreMark(t: Tracker, palette: Palette): THREE.Group {
  const r = 0.868;
  const mark = new THREE.Group();
  mark.add(new THREE.Mesh(t.add(new THREE.SphereGeometry(r, 32, 24)), t.add(new THREE.MeshLambertMaterial({ color: '#d92d20' }))));
  // A great-circle strip 0.16 rad wide, standing vertically.
  const band = new THREE.SphereGeometry(r * 1.012, 48, 4, -0.08, 0.16, 0, Math.PI);
  mark.add(new THREE.Mesh(t.add(band), t.add(new THREE.MeshBasicMaterial({ color: PALETTES[palette].band, side: THREE.DoubleSide }))));
  return mark;
}

function coreImage(t: Tracker, url: string, changed: () => void): THREE.Sprite {
  const material = t.add(new THREE.SpriteMaterial({ transparent: true }));
  const sprite = new THREE.Sprite(material);
  sprite.scale.set(2.24, 2.24, 1);
  const image = new Image();
  image.onload = () => {
    const texture = t.add(new THREE.Texture(image));
    texture.colorSpace = THREE.SRGBColorSpace;
    texture.needsUpdate = true;
    material.map = texture;
    material.needsUpdate = true;
    sprite.scale.set((2.24 * image.naturalWidth) / Math.max(1, image.naturalHeight), 2.24, 1);
    changed();
  };
  image.src = url;
  return sprite;
}

const PREVIEW = [
  null,
  { scale: 0.32, radius: 0.14, orb: 0.95, line: 0.85 },
  { scale: 0.26, radius: 0.11, orb: 0.88, line: 0.75 },
  { scale: 0.3, radius: 0.115, orb: 0.88, line: 0.75 },
  { scale: 0.22, radius: 0.07, orb: 0.65, line: 0.55 },
] as const;

const markerCache = new Map<string, THREE.CanvasTexture>();

/** The widest preview orb, for picking among them. */
export const MAX_ORB_RADIUS = 0.14;

/** Vertical field of view of the board's camera, in degrees. */
export const CAMERA_FOV = 45;
// A point of size s world units at distance z covers s·(h/2)/z pixels; a sphere
// of radius r covers 2r·(h/2)/(z·tan(fov/2)).
const POINT_PER_RADIUS = 2 / Math.tan((CAMERA_FOV * Math.PI) / 360);

/**
 * Preview orbs of one size and colour as one cloud of discs: a few pixels
 * across and often hundreds, they cost a sphere's triangles each otherwise.
 */
function orbCloud(t: Tracker, points: THREE.Vector3[], radius: number, colour: string, opacity: number): THREE.Points {
  const geometry = t.add(new THREE.BufferGeometry());
  geometry.setAttribute('position', new THREE.Float32BufferAttribute(points.flatMap((p) => [p.x, p.y, p.z]), 3));
  geometry.computeBoundingSphere();
  const material = t.add(
    new THREE.PointsMaterial({ color: colour, size: radius * POINT_PER_RADIUS, sizeAttenuation: true, transparent: opacity < 1, opacity }),
  );
  // The disc is cut in the shader: a texture lookup per pixel costs more in software rendering.
  material.onBeforeCompile = (shader) => {
    shader.fragmentShader = shader.fragmentShader.replace(
      '#include <map_particle_fragment>',
      'if (dot(gl_PointCoord - 0.5, gl_PointCoord - 0.5) > 0.25) discard;',
    );
  };
  const cloud = new THREE.Points(geometry, material);
  cloud.userData.orbRadius = radius;
  return cloud;
}

function markerTexture(palette: Palette, h: string, v: string): THREE.CanvasTexture {
  const key = `${palette}|${h}|${v}`;
  const hit = markerCache.get(key);
  if (hit) return hit;
  const canvas = document.createElement('canvas');
  canvas.width = canvas.height = 64;
  const g = canvas.getContext('2d');
  if (g) {
    g.fillStyle = PALETTES[palette].plusHalo;
    g.beginPath();
    g.arc(32, 32, 26, 0, Math.PI * 2);
    g.fill();
    g.lineWidth = 8;
    g.lineCap = 'round';
    g.strokeStyle = h;
    g.beginPath();
    g.moveTo(14, 32);
    g.lineTo(50, 32);
    g.stroke();
    g.strokeStyle = v;
    g.beginPath();
    g.moveTo(32, 14);
    g.lineTo(32, 50);
    g.stroke();
  }
  const texture = new THREE.CanvasTexture(canvas);
  texture.colorSpace = THREE.SRGBColorSpace;
  markerCache.set(key, texture);
  return texture;
}

/** Collects what a view makes so one call releases it. */
class Tracker {
  private items = new Set<{ dispose(): void }>();
  add<T extends { dispose(): void }>(item: T): T {
    this.items.add(item);
    return item;
  }
  dispose(): void {
    for (const item of this.items) item.dispose();
    this.items.clear();
  }
}

function lines(t: Tracker, points: number[], colour: string, opacity: number, onTop = false): THREE.LineSegments {
  const geometry = t.add(new THREE.BufferGeometry());
  geometry.setAttribute('position', new THREE.Float32BufferAttribute(points, 3));
  const material = t.add(new THREE.LineBasicMaterial({ color: colour, transparent: true, opacity, depthTest: !onTop }));
  const segments = new THREE.LineSegments(geometry, material);
  if (onTop) segments.renderOrder = 10;
  return segments;
}

function ring(t: Tracker, radius: number, colour: string): THREE.Mesh {
  const geometry = t.add(new THREE.TorusGeometry(radius, 0.012, 6, 96));
  const material = t.add(new THREE.MeshBasicMaterial({ color: colour, transparent: true, opacity: 0.4 }));
  return new THREE.Mesh(geometry, material);
}

function buildScaffold(t: Tracker, palette: Palette): THREE.Object3D[] {
  const c = PALETTES[palette];
  const grid = new THREE.GridHelper(12, 12, c.grid, c.grid);
  t.add(grid.geometry);
  const gridMaterial = t.add(grid.material as THREE.Material);
  gridMaterial.transparent = true;
  gridMaterial.opacity = 0.7;
  const axes = new THREE.Group();
  axes.add(lines(t, [-6, 0, 0, 6, 0, 0], c.x, 0.5), lines(t, [0, -6, 0, 0, 6, 0], c.y, 0.5), lines(t, [0, 0, -6, 0, 0, 6], c.z, 0.5));
  const rim = new THREE.Mesh(
    t.add(new THREE.SphereGeometry(CORE_R, 32, 16)),
    t.add(new THREE.MeshBasicMaterial({ color: c.rim, transparent: true, opacity: 0.06, side: THREE.BackSide, depthWrite: false })),
  );
  const dot = new THREE.Mesh(t.add(new THREE.SphereGeometry(0.07, 12, 8)), t.add(new THREE.MeshBasicMaterial({ color: c.ink })));
  const mid = SHELLS[1];
  const xy = ring(t, mid, c.z);
  const yz = ring(t, mid, c.x);
  yz.rotation.y = Math.PI / 2;
  const xz = ring(t, mid, c.y);
  xz.rotation.x = Math.PI / 2;
  const da = ring(t, mid, c.amber);
  da.rotation.y = Math.PI / 4;
  const db = ring(t, mid, c.amber);
  db.rotation.y = -Math.PI / 4;
  return [grid, axes, rim, dot, xy, yz, xz, da, db];
}

/** The scene objects for the view of `currentId`. */
export function buildView(tree: BoardTree, currentId: string, options: ViewOptions): BuiltView {
  const t = new Tracker();
  const group = new THREE.Group();
  const c = PALETTES[options.palette];
  const current = getNode(tree, currentId);
  const pickables: Pickable[] = [];
  const labels: LabelSpec[] = [];
  const scaffold = options.flat ? [] : buildScaffold(t, options.palette);
  if (scaffold.length) group.add(...scaffold);

  const sphere = new Map<number, THREE.SphereGeometry>();
  const sphereOf = (r: number): THREE.SphereGeometry => {
    let g = sphere.get(r);
    if (!g) {
      g = t.add(new THREE.SphereGeometry(r, 16, 12));
      sphere.set(r, g);
    }
    return g;
  };
  const basic = new Map<string, THREE.MeshBasicMaterial>();
  const basicOf = (colour: string, opacity = 1, wireframe = false, hidden = false): THREE.MeshBasicMaterial => {
    const key = `${colour}|${opacity}|${wireframe}|${hidden}`;
    let m = basic.get(key);
    if (!m) {
      m = t.add(new THREE.MeshBasicMaterial({ color: colour, transparent: opacity < 1 || hidden, opacity: hidden ? 0 : opacity, wireframe }));
      if (hidden) m.visible = false;
      basic.set(key, m);
    }
    return m;
  };

  // Preview orbs of one depth and colour are drawn as one instanced mesh.
  const orbs = new Map<string, { depth: number; colour: string; items: { pos: THREE.Vector3; slotId: string; nodeId: string }[] }>();
  const spokes: number[] = [];
  const webbing: number[] = [];
  const previewLines: number[][] = [[], [], [], [], []];
  const usedDirs = new Set<string>();
  const canAdd = current !== undefined && current.level < 3 && !options.flat;

  if (current && options.flat) {
    const flatLines: number[] = [];
    const places = computeFlatLayout(tree, current.id);
    const at = new Map(places.map((p) => [p.id, new THREE.Vector3(p.x, p.y, 0)]));
    const deep: { pos: THREE.Vector3; slotId: string; nodeId: string; colour: string }[] = [];
    for (const place of places) {
      const node = getNode(tree, place.id);
      const pos = at.get(place.id);
      if (!node || !pos || place.parent === null) continue;
      const from = at.get(place.parent) as THREE.Vector3;
      flatLines.push(from.x, from.y, 0, pos.x, pos.y, 0);
      if (place.depth === 1) {
        const anchor = new THREE.Mesh(sphereOf(0.16), basicOf(levelColour(node.level, options.palette)));
        anchor.position.copy(pos);
        group.add(anchor);
        pickables.push({ object: anchor, position: pos.clone(), kind: 'filled', slotId: node.slotId ?? '', nodeId: node.id });
        labels.push({ nodeId: node.id, level: node.level, position: pos.clone().add(pos.clone().normalize().multiplyScalar(0.45)), kind: 'child' });
      } else {
        deep.push({ pos, slotId: node.slotId ?? '', nodeId: node.id, colour: levelColour(node.level, options.palette) });
        labels.push({ nodeId: node.id, level: node.level, position: pos, kind: 'orb' });
      }
    }
    for (const colour of new Set(deep.map((d) => d.colour))) {
      const items = deep.filter((d) => d.colour === colour);
      const cloud = orbCloud(t, items.map((item) => item.pos), 0.13, colour, 1);
      items.forEach((item, i) => {
        pickables.push({ object: cloud, instanceId: i, position: item.pos, kind: 'orb', slotId: item.slotId, nodeId: item.nodeId });
      });
      group.add(cloud);
    }
    if (flatLines.length) group.add(lines(t, flatLines, c.spoke, 0.6));
  } else if (current) {
    for (const child of Object.values(current.children)) {
      const slot = parseSlot(getNode(tree, child)?.slotId ?? '');
      if (slot) usedDirs.add(slot.dir);
    }
    for (const slot of genSlots()) {
      const childId = Object.hasOwn(current.children, slot.id) ? current.children[slot.id] : undefined;
      const child = getNode(tree, childId);
      const pos = new THREE.Vector3(...slot.pos);
      if (child) {
        let anchor: THREE.Mesh;
        if (child.level <= 1) anchor = new THREE.Mesh(sphereOf(0.16), basicOf(levelColour(1, options.palette)));
        else if (child.level === 2) anchor = new THREE.Mesh(sphereOf(0.16), basicOf('#000000', 1, false, true));
        else anchor = new THREE.Mesh(sphereOf(0.19), basicOf('#9aa3ad', 0.92, true));
        anchor.position.copy(pos);
        group.add(anchor);
        if (options.atlas) {
          if (child.level !== 2) anchor.visible = false;
          const word = plate(t, child.label, child.level, options.palette, pos);
          group.add(word);
          pickables.push({ object: word, position: pos.clone(), kind: 'filled', slotId: slot.id, nodeId: child.id });
        } else {
          pickables.push({ object: anchor, position: pos.clone(), kind: 'filled', slotId: slot.id, nodeId: child.id });
        }
        const dock = pos.clone().normalize().multiplyScalar(CORE_R);
        spokes.push(dock.x, dock.y, dock.z, pos.x, pos.y, pos.z);
        webbing.push(0, 0, 0, dock.x, dock.y, dock.z);
        if (!options.atlas) {
          labels.push({ nodeId: child.id, level: child.level, position: pos.clone().add(pos.clone().normalize().multiplyScalar(0.45)), kind: 'child' });
        }
        addPreviews(child.id, pos, 1);
      } else if (canAdd) {
        const [h, v] = markerColours(slot.dir);
        const material = t.add(new THREE.SpriteMaterial({ map: markerTexture(options.palette, h, v), transparent: true, opacity: 0.4, depthWrite: false }));
        const marker = new THREE.Sprite(material);
        marker.scale.set(0.45, 0.45, 1);
        marker.position.copy(pos);
        group.add(marker);
        scaffold.push(marker);
        pickables.push({ object: marker, position: pos.clone(), kind: 'empty', slotId: slot.id, nodeId: null });
      }
    }
  }

  function addPreviews(parentId: string, parentPos: THREE.Vector3, depth: number): void {
    const spec = PREVIEW[depth];
    const parent = getNode(tree, parentId);
    if (!spec || !parent) return;
    for (const id of Object.values(parent.children)) {
      const node = getNode(tree, id);
      const slot = parseSlot(node?.slotId ?? '');
      if (!node || !slot) continue;
      const pos = parentPos.clone().add(new THREE.Vector3(...slot.pos).multiplyScalar(spec.scale));
      const key = `${depth}|${levelColour(node.level, options.palette)}`;
      let batch = orbs.get(key);
      if (!batch) {
        batch = { depth, colour: levelColour(node.level, options.palette), items: [] };
        orbs.set(key, batch);
      }
      batch.items.push({ pos, slotId: slot.id, nodeId: node.id });
      previewLines[depth].push(parentPos.x, parentPos.y, parentPos.z, pos.x, pos.y, pos.z);
      if (!options.atlas) labels.push({ nodeId: node.id, level: node.level, position: pos, kind: 'orb' });
      // A loop in the tree cannot recurse forever: depth is bounded by the table.
      addPreviews(node.id, pos, depth + 1);
    }
  }

  for (const batch of orbs.values()) {
    const spec = PREVIEW[batch.depth];
    if (!spec) continue;
    const cloud = orbCloud(t, batch.items.map((item) => item.pos), spec.radius, batch.colour, spec.orb);
    batch.items.forEach((item, i) => {
      pickables.push({ object: cloud, instanceId: i, position: item.pos, kind: 'orb', slotId: item.slotId, nodeId: item.nodeId });
    });
    group.add(cloud);
  }
  if (spokes.length) group.add(lines(t, spokes, c.spoke, 0.75), lines(t, webbing, c.webbing, 0.18));
  previewLines.forEach((points, depth) => {
    const spec = PREVIEW[depth];
    if (spec && points.length) group.add(lines(t, points, c.spoke, spec.line));
  });
  if (canAdd) {
    const guide: number[] = [];
    for (const key of DIRECTION_KEYS) {
      const dir = directionOf(key);
      if (!dir || usedDirs.has(key)) continue;
      const d = new THREE.Vector3(...dir);
      const a = d.clone().multiplyScalar(CORE_R);
      const b = d.clone().multiplyScalar(SHELLS[2]);
      guide.push(a.x, a.y, a.z, b.x, b.y, b.z);
    }
    if (guide.length) {
      const g = lines(t, guide, c.webbing, 0.5, true);
      group.add(g);
      scaffold.push(g);
    }
  }
  for (const object of scaffold) object.visible = !options.scaffoldHidden;

  let mark: THREE.Group | null = null;
  if (options.coreMode === '3d') {
    mark = coreMark(t, options.palette);
    group.add(mark);
  } else if (options.coreMode === 'image' && options.coreImage) {
    group.add(coreImage(t, options.coreImage, () => built.onChange()));
  }

  const built: BuiltView = { group, scaffold, pickables, labels, coreMark: mark, onChange: () => {}, dispose: () => t.dispose() };
  return built;
}
