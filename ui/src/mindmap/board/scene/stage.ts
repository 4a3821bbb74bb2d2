// The renderer, camera, controls and frame loop of the board, and the swap
// of one view for the next. Views are released when replaced, so rebuilds do
// not grow graphics memory.

import * as THREE from 'three';
import { OrbitControls } from 'three/examples/jsm/controls/OrbitControls.js';
import { CSS2DObject, CSS2DRenderer } from 'three/examples/jsm/renderers/CSS2DRenderer.js';
import type { Palette } from '../params';
import { buildView, type BuiltView, type Pickable, type ViewOptions } from './buildView';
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

  constructor(private readonly host: HTMLElement) {
    this.renderer = new THREE.WebGLRenderer({ antialias: false, powerPreference: 'low-power' });
    this.renderer.setPixelRatio(Math.min(window.devicePixelRatio || 1, 2));
    host.appendChild(this.renderer.domElement);
    this.renderer.domElement.className = 'mm-gl';
    this.labels = new CSS2DRenderer();
    this.labels.domElement.className = 'mm-labels';
    host.appendChild(this.labels.domElement);
    this.camera = new THREE.PerspectiveCamera(45, 1, 0.1, 100);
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
  }

  /** Replaces the view, releasing the old one's geometry, materials and textures. */
  show(tree: BoardTree, currentId: string, options: ViewOptions): BuiltView {
    if (this.view) {
      this.scene.remove(this.view.group);
      this.view.dispose();
    }
    this.view = buildView(tree, currentId, options);
    this.scene.add(this.view.group);
    return this.view;
  }

  setScaffoldHidden(hidden: boolean): void {
    for (const o of this.view?.scaffold ?? []) o.visible = !hidden;
  }

  /** Places a page element at a point; it goes away with `clearOverlay`. */
  place(element: HTMLElement, at: THREE.Vector3): CSS2DObject {
    // The camera controls capture the pointer on press, which would take the click from the element.
    element.addEventListener('pointerdown', (e) => e.stopPropagation());
    const object = new CSS2DObject(element);
    object.position.copy(at);
    this.overlay.add(object);
    return object;
  }

  clearOverlay(keep?: (o: THREE.Object3D) => boolean): void {
    for (const child of [...this.overlay.children]) if (!keep?.(child)) this.overlay.remove(child);
  }

  /** The nearest pickable under a client point, among those shown. */
  pick(clientX: number, clientY: number, scaffoldHidden: boolean): Pickable | null {
    const view = this.view;
    if (!view) return null;
    const rect = this.renderer.domElement.getBoundingClientRect();
    const ndc = new THREE.Vector2(((clientX - rect.left) / rect.width) * 2 - 1, -((clientY - rect.top) / rect.height) * 2 + 1);
    this.raycaster.setFromCamera(ndc, this.camera);
    const candidates = view.pickables.filter((p) => !(scaffoldHidden && p.kind === 'empty'));
    const hits = this.raycaster.intersectObjects(candidates.map((p) => p.object), false);
    const first = hits[0];
    return first ? (candidates.find((p) => p.object === first.object) ?? null) : null;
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
    if (this.coreMark && !this.paused) this.coreMark.rotation.y += 0.004;
    this.onFrame?.();
    this.renderer.render(this.scene, this.camera);
    this.labels.render(this.scene, this.camera);
  };

  readonly resize = (): void => {
    const w = this.host.clientWidth || window.innerWidth;
    const h = this.host.clientHeight || window.innerHeight;
    this.camera.aspect = w / Math.max(1, h);
    this.camera.updateProjectionMatrix();
    this.renderer.setSize(w, h);
    this.labels.setSize(w, h);
  };

  dispose(): void {
    cancelAnimationFrame(this.raf);
    window.removeEventListener('resize', this.resize);
    this.view?.dispose();
    this.controls.dispose();
    this.renderer.dispose();
  }
}
