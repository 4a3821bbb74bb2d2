// What the header and canvas show about universes: this window's name (it
// follows renames), the other universes (targets for sending), and whether
// the browser may clear what is stored.

import { useEffect, useState } from 'react';
import { isHost } from '../../host';
import { storageEstimate } from '../../storage/facilities/estimate';
import { getUniverse, listUniverseMetas } from '../../storage/universes/registry';
import type { UniverseMeta } from '../../storage/universes/types';
import { onUniverseListChanged } from '../../storage/universes/windowContext';
import type { UniverseChoice } from '../canvas/types';

const MODE_CHIP = { space: '#08090B', paper: '#FFFFFF' } as const;

export function otherUniverses(metas: readonly UniverseMeta[], ownId: string): UniverseChoice[] {
  return metas.filter((m) => m.id !== ownId).map((m) => ({ id: m.id, name: m.name, colour: MODE_CHIP[m.viewMode] }));
}

export interface UniverseInfo {
  name: string;
  others: readonly UniverseChoice[];
  /** Every universe's id once the list has been read; null before. */
  allIds: readonly string[] | null;
  storageAtRisk: boolean;
}

export function useUniverseInfo(id: string, initialName: string): UniverseInfo {
  const [name, setName] = useState(initialName);
  const [others, setOthers] = useState<readonly UniverseChoice[]>([]);
  const [allIds, setAllIds] = useState<readonly string[] | null>(null);
  const [storageAtRisk, setStorageAtRisk] = useState(false);

  useEffect(() => {
    let live = true;
    const reload = (): void => {
      getUniverse(id)
        .then((r) => {
          if (live && r) setName(r.name);
        })
        .catch(() => {});
      listUniverseMetas()
        .then((metas) => {
          if (!live) return;
          setOthers(otherUniverses(metas, id));
          setAllIds(metas.map((m) => m.id));
        })
        .catch((err: unknown) => console.warn('[universes] could not list universes:', err));
    };
    reload();
    const stop = onUniverseListChanged(reload);
    return () => {
      live = false;
      stop();
    };
  }, [id]);

  useEffect(() => {
    if (isHost()) return;
    let live = true;
    void storageEstimate().then((e) => {
      if (live) setStorageAtRisk(e.persisted !== true);
    });
    return () => {
      live = false;
    };
  }, []);

  return { name, others, allIds, storageAtRisk };
}
