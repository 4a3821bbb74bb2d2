// The whiteboard library itself (about 3 MB): only reached through `load.ts`,
// so it is fetched the first time a drawing opens or a PDF needs a picture.

import { Excalidraw, exportToSvg, restore, serializeAsJSON } from '@excalidraw/excalidraw';
import '@excalidraw/excalidraw/index.css';
import type { ExcalidrawElement, NonDeleted } from '@excalidraw/excalidraw/element/types';
import type { AppState, BinaryFiles, ExcalidrawImperativeAPI } from '@excalidraw/excalidraw/types';
import { createElement, type ReactElement } from 'react';
import { safeFiles } from './sceneText';
import type { BoardAppState, BoardElement, BoardFile, BoardFiles, InitialScene } from './types';

// The library's element and file types are far richer than what we read; its
// values pass through our plain shapes unchanged.
type Els = readonly ExcalidrawElement[];
const asEls = (e: readonly BoardElement[]): Els => e as unknown as Els;
const asFiles = (f: Readonly<BoardFiles>): BinaryFiles => f as unknown as BinaryFiles;

export interface BoardHandle {
  elements(): readonly BoardElement[];
  appState(): BoardAppState;
  files(): BoardFiles;
  /** Puts files in; an id already present is replaced (the library alone would skip it). */
  replaceFiles(files: readonly BoardFile[]): void;
}

export interface BoardProps {
  initial: InitialScene | null;
  onReady(handle: BoardHandle): void;
  onChange(elements: readonly BoardElement[], appState: BoardAppState, files: BoardFiles): void;
  onLinkOpen(href: string, event: Event): void;
}

/** Repairs an imported element list field by field; the whiteboard's own rule. */
export function repairScene(scene: InitialScene): InitialScene {
  const restored = restore(
    { elements: asEls(scene.elements), appState: { viewBackgroundColor: scene.viewBackgroundColor }, files: asFiles(scene.files) },
    null,
    null,
  );
  return {
    elements: restored.elements as unknown as BoardElement[],
    viewBackgroundColor: restored.appState.viewBackgroundColor ?? scene.viewBackgroundColor,
    files: safeFiles(restored.files),
    scrollToContent: scene.scrollToContent,
  };
}

export function serializeScene(elements: readonly BoardElement[], appState: BoardAppState, files: Readonly<BoardFiles>): string {
  return serializeAsJSON(asEls(elements), appState as Partial<AppState>, asFiles(files), 'local');
}

export interface SvgOptions {
  padding: number;
  background?: string;
}

/** Standalone SVG text of a scene; fonts are referenced, not embedded (embedding needs eval). */
export async function exportSceneSvg(
  elements: readonly BoardElement[],
  appState: BoardAppState,
  files: Readonly<BoardFiles>,
  { padding, background }: SvgOptions,
): Promise<string> {
  const live = elements.filter((e) => !e.isDeleted) as unknown as NonDeleted<ExcalidrawElement>[];
  const svg = await exportToSvg({
    elements: live,
    appState: {
      ...(appState as Partial<AppState>),
      ...(background ? { viewBackgroundColor: background } : {}),
      exportBackground: true,
      exportEmbedScene: false,
    },
    files: asFiles(files),
    exportPadding: padding,
    skipInliningFonts: true,
  });
  return new XMLSerializer().serializeToString(svg);
}

const UI_OPTIONS = {
  canvasActions: {
    changeViewBackgroundColor: false,
    clearCanvas: true,
    export: false as const,
    loadScene: false,
    saveAsImage: false,
    saveToActiveFile: false,
    toggleTheme: null,
  },
};

export function boardHandle(api: ExcalidrawImperativeAPI): BoardHandle {
  return {
    elements: () => api.getSceneElements() as unknown as BoardElement[],
    appState: () => api.getAppState() as unknown as BoardAppState,
    files: () => api.getFiles() as unknown as BoardFiles,
    replaceFiles(files) {
      // addFiles leaves an existing id alone: write into the live map, then
      // hand the entries over so the picture cache reloads them.
      const live = api.getFiles() as unknown as Record<string, BoardFile>;
      for (const f of files) live[f.id] = f;
      api.addFiles(files as unknown as Parameters<ExcalidrawImperativeAPI['addFiles']>[0]);
    },
  };
}

export function Board({ initial, onReady, onChange, onLinkOpen }: BoardProps): ReactElement {
  return createElement(Excalidraw, {
    initialData: initial
      ? {
          elements: asEls(initial.elements),
          appState: { viewBackgroundColor: initial.viewBackgroundColor },
          files: asFiles(initial.files),
          scrollToContent: initial.scrollToContent,
        }
      : { appState: { viewBackgroundColor: '#FBFAFC' } },
    excalidrawAPI: (api: ExcalidrawImperativeAPI) => onReady(boardHandle(api)),
    onChange: (els: Els, app: AppState, files: BinaryFiles) =>
      onChange(els as unknown as BoardElement[], app as unknown as BoardAppState, files as unknown as BoardFiles),
    onLinkOpen: (element, event) => {
      event.preventDefault();
      onLinkOpen(typeof element.link === 'string' ? element.link : '', event);
    },
    UIOptions: UI_OPTIONS,
    validateEmbeddable: false,
    handleKeyboardGlobally: false,
    detectScroll: true,
  });
}
