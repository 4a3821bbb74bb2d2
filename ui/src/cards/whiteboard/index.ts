export { loadWhiteboard, whiteboardAssetPath, type WhiteboardRuntime } from './load';
export type { BoardHandle, BoardProps, SvgOptions } from './runtime';
export * from './sceneText';
export * from './types';
