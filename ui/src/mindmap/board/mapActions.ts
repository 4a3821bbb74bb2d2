// The standalone board's map menu: switching, exporting, renaming, deleting,
// adding and importing maps of its own collection.

import type { BoardEnv } from './app';
import type { ChromeActions } from './chrome';
import {
  addBlankMap,
  deleteMap,
  exportBackup,
  exportSingle,
  parseImport,
  saveCollection,
  withImported,
  type Collection,
} from './standalone';

export interface MapActionsContext {
  env: BoardEnv;
  /** The collection; null on an embedded board. */
  get(): Collection | null;
  /** Takes the next collection; `switched` when its active map is now the one shown. */
  show(next: Collection, switched: boolean): void;
  /** Writes the shown tree into the collection first. */
  saveCurrent(): void;
  rebuild(): void;
  home(): void;
  showRows(): void;
  showName(): void;
}

type MapActionNames = 'onMapsMenu' | 'onSwitchMap' | 'onExportMap' | 'onRenameMap' | 'onDeleteMap' | 'onNewMap' | 'onBackup' | 'onImport';

export function createMapActions(c: MapActionsContext): Pick<ChromeActions, MapActionNames> {
  const { env } = c;
  const commit = (next: Collection, switched: boolean): void => {
    c.show(next, switched);
    saveCollection(env.kv, next);
  };
  /** Saves the shown map, then switches to what `make` returns. */
  const switchTo = (make: (current: Collection) => Collection | null): void => {
    if (!c.get()) return;
    c.saveCurrent();
    const current = c.get();
    const next = current ? make(current) : null;
    if (!next) return;
    commit(next, true);
    c.rebuild();
  };
  return {
    onMapsMenu: () => c.showRows(),
    onSwitchMap: (id) =>
      switchTo((current) => {
        if (!Object.hasOwn(current.maps, id)) return null;
        c.home();
        return { ...current, activeId: id };
      }),
    onExportMap: (id) => {
      const map = c.get()?.maps[id];
      if (!map) return;
      const file = exportSingle(map, new Date(env.now()));
      env.download(file.fileName, file.text);
    },
    onRenameMap: (id) => {
      const current = c.get();
      const map = current?.maps[id];
      if (!current || !map) return;
      const name = env.prompt('Rename mind map:', map.name);
      if (name === null || name.trim() === '') return;
      commit({ ...current, maps: { ...current.maps, [id]: { ...map, name: name.trim() } } }, false);
      c.showRows();
      c.showName();
    },
    onDeleteMap: (id) => {
      const current = c.get();
      const map = current?.maps[id];
      if (!current || !map) return;
      const next = deleteMap(current, id);
      if (typeof next === 'string') return env.alert(next);
      if (!env.confirm(`Delete the mind map “${map.name}”? This removes all its nodes.`)) return;
      commit(next, true);
      c.showRows();
      c.rebuild();
    },
    onNewMap: () => {
      switchTo((current) => addBlankMap(current, env.now()));
      c.showRows();
    },
    onBackup: () => {
      const current = c.get();
      if (!current) return;
      const file = exportBackup(current, new Date(env.now()));
      env.download(file.fileName, file.text);
    },
    onImport: (text) => {
      if (!c.get()) return;
      const result = parseImport(text, env.now());
      if (result.ok) switchTo((current) => withImported(current, result.maps));
      env.alert(result.message);
    },
  };
}
