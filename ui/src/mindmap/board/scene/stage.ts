// The renderer, camera, controls and frame loop of the board, and the swap
// of one view for the next. Views are released when replaced, so rebuilds do
// not grow graphics memory.

import * as THREE from 'three';
import { OrbitControls } from 'three/examples/jsm/controls/OrbitControls.js';
import { CSS2DObject, CSS2DRenderer } from 'three/examples/jsm/renderers/CSS2DRenderer.js';
import type { Palette } from '../params';
import { buildView, CAMERA_FOV, MAX_ORB_RADIUS, type BuiltView, type Pickable, type ViewOptions } from './buildView';
import { PALETTES } from './palettes';
import type { BoardTree } from '../tree';

export const CAMERA_HOME = new THREE.Vector3(8, 6, 9);
const easeOut = (k: number): number => 1 - (1 - k) ** 3;

interface Tween {
  from: { pos: THREE.Vector3; target: THREE.Vector3 };
  to: { pos: THREE.Vector3; target: THREE.Vector3 };
  start: number;
  ms: number;
  done?: () => void;
}

export class Stage {
  readonly renderer: THREE.WebGLRenderer;
  readonly labels: CSS2DRenderer;
  readonly scene = new THREE.Scene();
  readonly camera: THREE.PerspectiveCamera;
  readonly controls: OrbitControls;
  /** Page elements placed at 3D points (pills, core box, inputs). */
  readonly overlay = new THREE.Group();
  view: BuiltView | null = null;
  coreMark: THREE.Group | null = null;
  paused = false;
  /** Called every frame after the camera moved, before rendering. */
  onFrame: (() => void) | null = null;
  private tween: Tween | null = null;
  private raf = 0;
  private readonly raycaster = new THREE.Raycaster();
  private readonly frameTimes: number[] = [];
  /** Small pills of preview orbs, painted on one canvas: hundreds of page elements would cost every frame. */
  private readonly orbCanvas: HTMLCanvasElement;
  private orbLabels: { position: THREE.Vector3; image: HTMLCanvasElement; dy: number }[] = [];
  private orbsDirty = true;
  private readonly lastView = new THREE.Matrix4();
  /** The scene changed since the last drawing; an unchanged scene seen from the same place is not drawn again. */
  private sceneDirty = true;
  private readonly drawnFrom = { position: new THREE.Vector3(NaN), quaternion: new THREE.Quaternion(), target: new THREE.Vector3() };

  constructor(private readonly host: HTMLElement) {
    this.renderer = new THREE.WebGLRenderer({ antialias: false, powerPreference: 'low-power' });
    this.renderer.setPixelRatio(Math.min(window.devicePixelRatio || 1, 2));
    host.appendChild(this.renderer.domElement);
    this.renderer.domElement.className = 'mm-gl';
    this.orbCanvas = document.createElement('canvas');
    this.orbCanvas.className = 'mm-orb-labels';
    host.appendChild(this.orbCanvas);
    this.labels = new CSS2DRenderer();
    this.labels.domElement.className = 'mm-labels';
    host.appendChild(this.labels.domElement);
    this.camera = new THREE.PerspectiveCamera(CAMERA_FOV, 1, 0.1, 100);
    this.camera.position.copy(CAMERA_HOME);
    this.controls = new OrbitControls(this.camera, this.labels.domElement);
    this.controls.enableDamping = true;
    this.controls.dampingFactor = 0.08;
    this.controls.minDistance = 4;
    this.controls.maxDistance = 25;
    this.scene.add(new THREE.AmbientLight(0xffffff, 0.55));
    const sun = new THREE.DirectionalLight(0xffffff, 0.9);
    sun.position.set(6, 10, 8);
    this.scene.add(sun, this.overlay);
    this.resize();
    window.addEventListener('resize', this.resize);
    this.raf = requestAnimationFrame(this.frame);
  }

  private palette: Palette | null = null;

  setPalette(palette: Palette): void {
    if (palette === this.palette) return;
    this.palette = palette;
    const bg = PALETTES[palette].background;
    this.scene.background = new THREE.Color(bg);
    this.scene.fog = new THREE.Fog(bg, 16, 36);
    this.invalidate();
  }

  /** Asks for the next frame to be drawn (the scene changed outside the camera). */
  invalidate(): void {
    this.sceneDirty = true;
  }

  /** Replaces the view, releasing the old one's geometry, materials and textures. */
  show(tree: BoardTree, currentId: string, options: ViewOptions): BuiltView {
    if (this.view) {
      this.scene.remove(this.view.group);
      this.view.dispose();
    }
    this.view = buildView(tree, currentId, options);
    this.view.onChange = () => this.invalidate();
    this.scene.add(this.view.group);
    this.invalidate();
    return this.view;
  }

  setScaffoldHidden(hidden: boolean): void {
    for (const o of this.view?.scaffold ?? []) o.visible = !hidden;
    this.invalidate();
  }

  /** Places a page element at a point; it goes away with `clearOverlay`. */
  place(element: HTMLElement, at: THREE.Vector3): CSS2DObject {
    // The camera controls capture the pointer on press, which would take the click from the element.
    element.addEventListener('pointerdown', (e) => e.stopPropagation());
    const object = new CSS2DObject(element);
    object.position.copy(at);
    this.overlay.add(object);
    this.invalidate();
    return object;
  }

  /** Each pill is drawn once here; frames only copy the pictures. */
  setOrbLabels(labels: { position: THREE.Vector3; text: string; colour: string; dy: number }[]): void {
    const ratio = this.renderer.getPixelRatio();
    const measure = document.createElement('canvas').getContext('2d');
    const font = '10px "Atkinson Hyperlegible", sans-serif';
    this.orbLabels = [];
    for (const label of labels) {
      if (!measure) break;
      const text = label.text.length > 24 ? `${label.text.slice(0, 23)}…` : label.text;
      measure.font = font;
      const w = Math.ceil(measure.measureText(text).width + 10);
      const image = document.createElement('canvas');
      image.width = Math.ceil(w * ratio);
      image.height = Math.ceil(14 * ratio);
      const g = image.getContext('2d');
      if (!g) continue;
      g.scale(ratio, ratio);
      g.fillStyle = label.colour;
      g.beginPath();
      g.roundRect(0, 0, w, 14, 7);
      g.fill();
      g.font = font;
      g.textAlign = 'center';
      g.textBaseline = 'middle';
      g.fillStyle = '#ffffff';
      g.fillText(text, w / 2, 7);
      this.orbLabels.push({ position: label.position, image, dy: label.dy });
    }
    this.orbsDirty = true;
    this.invalidate();
  }

  private paintOrbLabels(): void {
    const view = this.camera.matrixWorldInverse;
    if (!this.orbsDirty && (this.orbLabels.length === 0 || view.equals(this.lastView))) return;
    this.orbsDirty = false;
    this.lastView.copy(view);
    const g = this.orbCanvas.getContext('2d');
    if (!g) return;
    const ratio = this.renderer.getPixelRatio();
    const w = this.orbCanvas.width / ratio;
    const h = this.orbCanvas.height / ratio;
    g.setTransform(1, 0, 0, 1, 0, 0);
    g.clearRect(0, 0, this.orbCanvas.width, this.orbCanvas.height);
    const p = new THREE.Vector3();
    for (const label of this.orbLabels) {
      p.copy(label.position).project(this.camera);
      if (p.z > 1 || p.z < -1) continue;
      const x = ((p.x + 1) / 2) * w * ratio;
      const y = (((1 - p.y) / 2) * h + label.dy) * ratio;
      g.drawImage(label.image, Math.round(x - label.image.width / 2), Math.round(y - label.image.height / 2));
    }
  }

  clearOverlay(keep?: (o: THREE.Object3D) => boolean): void {
    for (const child of [...this.overlay.children]) if (!keep?.(child)) this.overlay.remove(child);
    this.invalidate();
  }

  /** The nearest pickable under a client point, among those shown. */
  pick(clientX: number, clientY: number, scaffoldHidden: boolean): Pickable | null {
    const view = this.view;
    if (!view) return null;
    const rect = this.renderer.domElement.getBoundingClientRect();
    const ndc = new THREE.Vector2(((clientX - rect.left) / rect.width) * 2 - 1, -((clientY - rect.top) / rect.height) * 2 + 1);
    this.raycaster.setFromCamera(ndc, this.camera);
    this.raycaster.params.Points.threshold = MAX_ORB_RADIUS;
    const candidates = view.pickables.filter((p) => !(scaffoldHidden && p.kind === 'empty'));
    const hits = this.raycaster
      .intersectObjects([...new Set(candidates.map((p) => p.object))], false)
      // An orb is hit within its own radius, not the widest one's.
      .filter((h) => h.distanceToRay === undefined || h.distanceToRay <= (h.object.userData.orbRadius ?? MAX_ORB_RADIUS));
    const first = hits[0];
    if (!first) return null;
    const index = first.instanceId ?? first.index;
    return candidates.find((p) => p.object === first.object && (p.instanceId === undefined || p.instanceId === index)) ?? null;
  }

  /** Moves the camera and its target over `ms` with a cubic ease-out. */
  fly(pos: THREE.Vector3, target: THREE.Vector3, ms: number): Promise<void> {
    return new Promise((resolve) => {
      this.tween?.done?.();
      this.tween = {
        from: { pos: this.camera.position.clone(), target: this.controls.target.clone() },
        to: { pos, target },
        start: performance.now(),
        ms,
        done: resolve,
      };
    });
  }

  home(ms: number): Promise<void> {
    return this.fly(CAMERA_HOME.clone(), new THREE.Vector3(), ms);
  }

  /** Frame intervals of the last frames (for the benchmark). */
  takeFrameTimes(): number[] {
    return this.frameTimes.splice(0);
  }

  private last = 0;
  private readonly frame = (now: number): void => {
    this.raf = requestAnimationFrame(this.frame);
    if (document.hidden) return;
    if (this.last) {
      this.frameTimes.push(now - this.last);
      if (this.frameTimes.length > 2000) this.frameTimes.shift();
    }
    this.last = now;
    const tw = this.tween;
    if (tw) {
      const k = Math.min(1, (now - tw.start) / tw.ms);
      const e = easeOut(k);
      this.camera.position.lerpVectors(tw.from.pos, tw.to.pos, e);
      this.controls.target.lerpVectors(tw.from.target, tw.to.target, e);
      if (k >= 1) {
        this.tween = null;
        tw.done?.();
      }
    }
    this.controls.update();
    const spinning = this.coreMark !== null && !this.paused;
    if (spinning && this.coreMark) this.coreMark.rotation.y += 0.004;
    this.onFrame?.();
    // A board at rest costs nothing: software rendering would spend a core on redrawing the same picture.
    const d = this.drawnFrom;
    const moved = !d.position.equals(this.camera.position) || !d.quaternion.equals(this.camera.quaternion) || !d.target.equals(this.controls.target);
    if (!moved && !spinning && !this.sceneDirty && !tw) return;
    this.sceneDirty = false;
    d.position.copy(this.camera.position);
    d.quaternion.copy(this.camera.quaternion);
    d.target.copy(this.controls.target);
    this.renderer.render(this.scene, this.camera);
    this.labels.render(this.scene, this.camera);
    this.paintOrbLabels();
  };

  readonly resize = (): void => {
    const w = this.host.clientWidth || window.innerWidth;
    const h = this.host.clientHeight || window.innerHeight;
    this.camera.aspect = w / Math.max(1, h);
    this.camera.updateProjectionMatrix();
    this.renderer.setSize(w, h);
    this.labels.setSize(w, h);
    const ratio = this.renderer.getPixelRatio();
    this.orbCanvas.width = Math.round(w * ratio);
    this.orbCanvas.height = Math.round(h * ratio);
    this.orbCanvas.style.width = `${w}px`;
    this.orbCanvas.style.height = `${h}px`;
    this.orbsDirty = true;
    this.invalidate();
  };

  dispose(): void {
    cancelAnimationFrame(this.raf);
    window.removeEventListener('resize', this.resize);
    this.view?.dispose();
    this.controls.dispose();
    this.renderer.dispose();
  }
}
