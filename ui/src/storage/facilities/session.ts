// The per-window session store: same rules as the key-value store; it
// survives a reload of this window only and is never packed.

import { webStorageAccess } from './webStorage';

const session = webStorageAccess('session store', () => globalThis.sessionStorage);

export const sessionGet = (key: string): string | null => session.get(key);
/** Throws the store's own error. */
export const sessionSet = (key: string, value: string): void => session.set(key, value);
/** Never throws. */
export const sessionRemove = (key: string): void => session.remove(key);
