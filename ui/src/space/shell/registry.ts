// The views and services the main window mounts. Later parts register theirs
// here; until then their places stay empty.

import type { ShellServices, ShellViews } from './views';

export const shellViews: ShellViews = {};

export const shellServices: ShellServices = {};
