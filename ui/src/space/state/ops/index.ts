// The operations that change the app state record, one module per group.
export * from './common';
export * from './placement';
export * from './selection';
export * from './create';
export * from './globes';
export * from './cubes';
export * from './cards';
export * from './signs';
export * from './icons';
export * from './ports';
export * from './templates';
export * from './clipboard';
export * from './focus';
export * from './mindMaps';
export { releaseMoonsOf } from './orbits';
