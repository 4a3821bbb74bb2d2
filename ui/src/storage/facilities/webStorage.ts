// Shared access rules for the two Web Storage areas: an unavailable area
// reads as empty, removal never throws, and a failed set throws its own error.

export interface WebStorageAccess {
  get(key: string): string | null;
  set(key: string, value: string): void;
  remove(key: string): void;
  keys(): string[];
  area(): Storage | null;
}

export function webStorageAccess(label: string, lookup: () => Storage | undefined): WebStorageAccess {
  const area = (): Storage | null => {
    try {
      return lookup() ?? null;
    } catch {
      return null;
    }
  };
  return {
    area,
    get(key) {
      try {
        return area()?.getItem(key) ?? null;
      } catch {
        return null;
      }
    },
    set(key, value) {
      const s = area();
      if (!s) throw new DOMException(`${label} unavailable`, 'InvalidStateError');
      s.setItem(key, value);
    },
    remove(key) {
      try {
        area()?.removeItem(key);
      } catch {
        /* unavailable: nothing to remove */
      }
    },
    keys() {
      // Collected up front so callers may change the area while walking them.
      try {
        const s = area();
        if (!s) return [];
        const out: string[] = [];
        const n = s.length;
        for (let i = 0; i < n; i++) {
          const k = s.key(i);
          if (k !== null) out.push(k);
        }
        return out;
      } catch {
        return [];
      }
    },
  };
}
